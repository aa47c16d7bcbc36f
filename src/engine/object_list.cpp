// The reference-counted object list: sentinel-bounded nodes, one per membership, and a cursor.
#include "engine/object_list.h"

#include <new>

#include "base/kept_blocks.h"
#include "engine/scene_object.h"

// Every object the game creates in play takes three memberships on its way in and gives them back
// when it expires, so the nodes are kept for the next memberships (base/kept_blocks.h). Up to 512
// wait (12 KiB): more than a busy play scene holds, so a level built anew takes its nodes from
// those its predecessor gave back, and the frames after it find some waiting too.
namespace {
constexpr int kMostSpareNodes = 512;
}  // namespace

ObjectList::Node* ObjectList::newNode(Node* previous, Node* next, SceneObject* object) {
  void* memory = keptBlocksOf<Node, kMostSpareNodes>().take(sizeof(Node));
  return new (memory) Node{previous, next, object};
}

void ObjectList::deleteNode(Node* node) {
  node->~Node();
  keptBlocksOf<Node, kMostSpareNodes>().give(node, sizeof(Node));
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
