// Stand-in until the object registry is built: an always-empty list.
#include "engine/object_list.h"

ObjectList::ObjectList() : head(nullptr), tail(nullptr) {}
ObjectList::~ObjectList() = default;
void ObjectList::rewind() { cursor = nullptr; }
SceneObject* ObjectList::current() const { return nullptr; }
bool ObjectList::advance() { return false; }
SceneObject* ObjectList::first() { return nullptr; }
SceneObject* ObjectList::next() { return nullptr; }
void ObjectList::pushBack(SceneObject*) {}
void ObjectList::insertBefore(SceneObject*) {}
void ObjectList::insertSorted(SceneObject*) {}
SceneObject* ObjectList::removeCurrent() { return nullptr; }
void ObjectList::purgeExpired() {}
void ObjectList::clear() { cursor = savedCursor = (head == tail) ? nullptr : nullptr; }
