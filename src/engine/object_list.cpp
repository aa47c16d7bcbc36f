// The reference-counted object list: sentinel-bounded nodes, one per membership, and a cursor.
#include "engine/object_list.h"

#include <new>

#include "engine/scene_object.h"

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace {

// Every object the game creates in play (a harpoon and its spark, split halves, items) takes
// three memberships on its way in and gives them back when it expires, so the frames of a busy
// level would go to the heap for nodes all the time. Released nodes wait here for the next
// membership instead. No more than 64 wait, so a whole scene going away still gives its nodes
// back to the heap; every list lives on the game's thread. A waiting node is poisoned for the
// address sanitizer, so a node used after its release is still reported.
constexpr int kMostSpareNodes = 64;
void* spareNodes[kMostSpareNodes];
int spareCount = 0;

}  // namespace

ObjectList::Node* ObjectList::newNode(Node* previous, Node* next, SceneObject* object) {
  if (spareCount == 0) return new Node{previous, next, object};
  void* memory = spareNodes[--spareCount];
  ASAN_UNPOISON_MEMORY_REGION(memory, sizeof(Node));
  return new (memory) Node{previous, next, object};
}

void ObjectList::deleteNode(Node* node) {
  if (spareCount == kMostSpareNodes) {
    delete node;
    return;
  }
  node->~Node();
  ASAN_POISON_MEMORY_REGION(node, sizeof(Node));
  spareNodes[spareCount++] = node;
}

ObjectList::ObjectList() : head(new Node{nullptr, nullptr, nullptr}), tail(new Node{}) {
  head->next = tail;
  tail->previous = head;
  tail->next = tail;
}

ObjectList::~ObjectList() {
  clear();
  delete head;
  delete tail;
}

void ObjectList::rewind() {
  cursor = head->next == tail ? nullptr : head->next;
}

SceneObject* ObjectList::current() const {
  return cursor ? cursor->object : nullptr;
}

bool ObjectList::advance() {
  if (!cursor) return false;
  cursor = cursor->next;
  if (cursor == tail) {
    cursor = nullptr;
    return false;
  }
  return true;
}

SceneObject* ObjectList::first() {
  rewind();
  return current();
}

SceneObject* ObjectList::next() {
  advance();
  return current();
}

void ObjectList::link(Node* before, SceneObject* object) {
  Node* node = newNode(before->previous, before, object);
  before->previous->next = node;
  before->previous = node;
  ++object->refCount;
  ++count;
  cursor = node;
}

void ObjectList::pushBack(SceneObject* object) {
  link(tail, object);
}

void ObjectList::insertBefore(SceneObject* object) {
  if (!cursor) {
    link(head->next, object);
    return;
  }
  Node* keep = cursor;
  link(cursor, object);
  cursor = keep;
}

void ObjectList::insertSorted(SceneObject* object) {
  const float z = object->position.z;
  for (SceneObject* member = first(); member; member = next()) {
    if (member->position.z <= z) {
      insertBefore(object);
      return;
    }
  }
  pushBack(object);
}

bool ObjectList::release(SceneObject* object) {
  if (--object->refCount > 0) return true;
  delete object;
  return false;
}

SceneObject* ObjectList::removeCurrent() {
  if (!cursor) return nullptr;
  Node* node = cursor;
  node->previous->next = node->next;
  node->next->previous = node->previous;
  cursor = node->next == tail ? nullptr : node->next;
  // A saved position on the removed node would dangle; it moves on like the cursor.
  if (savedCursor == node) savedCursor = cursor;
  SceneObject* object = node->object;
  deleteNode(node);
  --count;
  return release(object) ? object : nullptr;
}

void ObjectList::purgeExpired() {
  // Visits exactly the members present at the start, so the walk ends even if destructors run.
  const int32_t members = count;
  rewind();
  for (int32_t i = 0; i < members && cursor; ++i) {
    if (cursor->object->expired)
      removeCurrent();
    else
      advance();
  }
}

void ObjectList::clear() {
  Node* node = head->next;
  // Unlink first: a destructor that runs below then sees a consistent, empty list.
  head->next = tail;
  tail->previous = head;
  cursor = savedCursor = nullptr;
  count = 0;
  while (node != tail) {
    Node* following = node->next;
    SceneObject* object = node->object;
    deleteNode(node);
    release(object);
    node = following;
  }
}
