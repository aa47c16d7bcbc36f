// Stand-in until the object registry is built: a scene with a palette and freezes, no objects.
#include "engine/scene.h"

Scene::Scene() { freeze(0); }
Scene::~Scene() = default;
void Scene::addObject(SceneObject*) {}
void Scene::addPersistentObject(SceneObject*) {}
void Scene::admitPendingObjects() {}

void Scene::update() {
  bool wasFrozen = frozen;
  if (freezeCountdown > 0)
    --freezeCountdown;
  else
    frozen = false;
  if (wasFrozen) return;
}

void Scene::draw() {}

void Scene::freeze(int32_t frames) {
  frozen = true;
  freezeCountdown = frames;
}

void Scene::reset() {}
void Scene::enableCollision(int32_t, int32_t) { collisionTable[0] = 0; }
SceneObject* Scene::firstObject(int32_t, int32_t) { return nullptr; }
SceneObject* Scene::nextObject() { return queryList ? nullptr : nullptr; }
int32_t Scene::countObjects(int32_t, int32_t) const { return 0; }
void Scene::admit(SceneObject*) {}
void Scene::collide() {}
