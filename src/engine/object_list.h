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
  // Removes the expired members among those present when it starts.
  void purgeExpired();
  // Drops every membership, destroying the objects no other list holds.
  void clear();
  // Lets a nested walk of the same list leave an outer walk where it was.
  void saveCursor() { savedCursor = cursor; }
  void restoreCursor() { cursor = savedCursor; }
  int32_t size() const { return count; }

 private:
  struct Node {
    Node* previous;
    Node* next;
    SceneObject* object;
  };

  // Links a new membership before the given node and leaves the cursor on it.
  void link(Node* before, SceneObject* object);
  // A membership's node, from the spare nodes when there are any (see object_list.cpp).
  static Node* newNode(Node* previous, Node* next, SceneObject* object);
  static void deleteNode(Node* node);
  // Drops one reference; false when that destroyed the object.
  static bool release(SceneObject* object);

  Node* cursor = nullptr;
  Node* head;
  Node* tail;
  Node* savedCursor = nullptr;
  int32_t count = 0;
};
