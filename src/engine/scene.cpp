// Scenes: admission into the depth-ordered and per-kind lists, the frame update with its
// collision pass, drawing, freezes, reset and queries.
#include "engine/scene.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/sprite.h"

namespace {

constexpr int32_t kKinds = 16;

bool validKind(int32_t kind) {
  return kind >= 0 && kind < kKinds;
}

// Whether a category and kind name one of the per-kind lists.
bool filed(int32_t category, int32_t kind) {
  return category >= CategorySprite && category <= CategoryOther && validKind(kind);
}

}  // namespace

Scene::Scene() {
  freeze(0);
}

// The lists drop their references as members go; an object dies with its last membership.
Scene::~Scene() = default;

void Scene::addObject(SceneObject* object) {
  pendingObjects.pushBack(object);
}

void Scene::addPersistentObject(SceneObject* object) {
  persistentObjects.pushBack(object);
  pendingObjects.pushBack(object);
}

void Scene::admitPendingObjects() {
  for (SceneObject* object = pendingObjects.first(); object; object = pendingObjects.next())
    admit(object);
  pendingObjects.clear();
}

void Scene::admit(SceneObject* object) {
  // The collision pass treats every member of the sprite category as a Sprite; anything else
  // filed there would be misread, so it is filed with the other objects instead.
  if (object->category < CategorySprite || object->category > CategoryOther ||
      (object->category == CategorySprite && !dynamic_cast<Sprite*>(object)))
    object->category = CategoryOther;
  allObjects.insertSorted(object);
  // A kind outside 0 to 15 has no list: the object is drawn and run but never found or hit.
  if (filed(object->category, object->kind))
    kindLists[object->category - 1][object->kind].pushBack(object);
}

void Scene::update() {
  const bool wasFrozen = frozen;
  if (freezeCountdown > 0)
    --freezeCountdown;
  else
    frozen = false;
  if (wasFrozen) return;

  admitPendingObjects();
  allObjects.purgeExpired();
  for (auto& family : kindLists)
    for (ObjectList& list : family) list.purgeExpired();

  for (SceneObject* object = allObjects.first(); object; object = allObjects.next()) {
    object->move();
    object->animate();
  }
  collide();
  for (SceneObject* object = allObjects.first(); object; object = allObjects.next()) object->age();
}

void Scene::collide() {
  ObjectList* sprites = kindLists[CategorySprite - 1];
  for (int32_t i = 0; i < kKinds; ++i) {
    for (int32_t j = i; j < kKinds; ++j) {
      if (!((collisionTable[i] >> j) & 1u)) continue;
      ObjectList& outer = sprites[i];
      ObjectList& inner = sprites[j];
      for (SceneObject* a = outer.first(); a; a = outer.next()) {
        auto& spriteA = static_cast<Sprite&>(*a);
        // For a kind paired with itself both walks share one list and one cursor.
        inner.saveCursor();
        for (SceneObject* b = inner.first(); b; b = inner.next()) {
          auto& spriteB = static_cast<Sprite&>(*b);
          if (b == a || !(a->collisionGroups & b->collisionGroups) || !spriteB.overlaps(spriteA))
            continue;
          spriteB.hit = true;
          spriteB.onCollision(spriteA);
          spriteA.hit = true;
          spriteA.onCollision(spriteB);
        }
        inner.restoreCursor();
      }
    }
  }
}

void Scene::draw() {
  for (SceneObject* object = allObjects.first(); object; object = allObjects.next())
    if (!object->expired) object->draw();
}

void Scene::freeze(int32_t frames) {
  frozen = true;
  freezeCountdown = frames;
}

void Scene::reset() {
  pendingObjects.clear();
  allObjects.clear();
  for (auto& family : kindLists)
    for (ObjectList& list : family) list.clear();
  for (SceneObject* object = persistentObjects.first(); object; object = persistentObjects.next())
    admit(object);
}

void Scene::enableCollision(int32_t kindA, int32_t kindB) {
  if (!validKind(kindA) || !validKind(kindB)) return;
  collisionTable[std::min(kindA, kindB)] |= 1u << std::max(kindA, kindB);
}

ObjectList* Scene::listFor(int32_t category, int32_t kind) {
  if (category == CategoryAll) return &allObjects;
  return filed(category, kind) ? &kindLists[category - 1][kind] : nullptr;
}

SceneObject* Scene::firstObject(int32_t category, int32_t kind) {
  queryList = listFor(category, kind);
  return queryList ? queryList->first() : nullptr;
}

SceneObject* Scene::nextObject() {
  return queryList ? queryList->next() : nullptr;
}

int32_t Scene::countObjects(int32_t category, int32_t kind) const {
  if (category == CategoryAll) return allObjects.size();
  return filed(category, kind) ? kindLists[category - 1][kind].size() : 0;
}
