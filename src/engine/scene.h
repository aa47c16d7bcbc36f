// A scene: its palette, its objects filed by category and kind in reference-counted lists, the
// per-frame update with the collision pass, drawing in depth order, freezes and queries.
#pragma once

#include <cstdint>

#include "engine/object_list.h"
#include "gfx/palette.h"

class SceneObject;

class Scene {
 public:
  Scene();
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void addObject(SceneObject* object);
  void addPersistentObject(SceneObject* object);
  void admitPendingObjects();
  void update();
  void draw();
  void freeze(int32_t frames);
  bool isFrozen() const { return frozen; }
  void reset();
  void enableCollision(int32_t kindA, int32_t kindB);
  // Queries walk the list of a category and kind (category 0: every object) with that list's
  // own cursor, the same cursor that update and the collision pass walk with: a query made from
  // inside an object's operation would move the scene's walk. Query only from the game's own
  // frame logic, between scene updates.
  SceneObject* firstObject(int32_t category, int32_t kind);
  SceneObject* nextObject();
  int32_t countObjects(int32_t category, int32_t kind) const;
  Palette& palette() { return palette_; }

 private:
  void admit(SceneObject* object);
  void collide();
  // The list a query names, or none.
  ObjectList* listFor(int32_t category, int32_t kind);

  bool frozen = false;
  Palette palette_;
  ObjectList allObjects;
  ObjectList* queryList = nullptr;
  ObjectList persistentObjects;
  ObjectList pendingObjects;
  ObjectList kindLists[5][16];
  uint32_t collisionTable[16] = {};
  int32_t freezeCountdown = 0;
};
