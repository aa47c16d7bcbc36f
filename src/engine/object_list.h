// A doubly linked list of reference-counted scene objects with a built-in cursor. Every
// membership holds one reference; an object is destroyed when its last membership goes.
#pragma once

#include <cstdint>

class SceneObject;

class ObjectList {
 public:
  ObjectList();
  virtual ~ObjectList();
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  void rewind();
  SceneObject* current() const;
  bool advance();
  SceneObject* first();
  SceneObject* next();
  void pushBack(SceneObject* object);
  void insertBefore(SceneObject* object);
  // Depth order: before the first member whose z is less than or equal to the object's z.
  void insertSorted(SceneObject* object);
  // Unlinks the cursor node; the cursor moves to the following member. Returns the object if it
  // still lives.
  SceneObject* removeCurrent();
  void purgeExpired();
  void clear();
  void saveCursor() { savedCursor = cursor; }
  void restoreCursor() { cursor = savedCursor; }
  int32_t size() const { return count; }

 private:
  struct Node {
    Node* previous;
    Node* next;
    SceneObject* object;
  };

  Node* cursor = nullptr;
  Node* head;
  Node* tail;
  Node* savedCursor = nullptr;
  int32_t count = 0;
};
