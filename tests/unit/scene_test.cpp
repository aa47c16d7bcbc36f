// Scenes: freezes, admission and depth order, objects added mid-frame, reset, the collision
// pass, filing by category and kind, and the end of expired objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/test_images.h"
#include "engine/picture_object.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

// A sprite that writes what the scene does with it into a shared log.
class Probe : public Sprite {
 public:
  // The log and the death counter are held by reference and must outlive the probe, whose
  // destructor still writes to the counter.
  Probe(Image* image, std::vector<std::string>& logIn, std::string nameIn, int& deathsIn)
      : Sprite(image), log(logIn), name(std::move(nameIn)), deaths(deathsIn) {}
  ~Probe() override { ++deaths; }
  // The overrides for moving, ageing and collisions run the sprite's own code first, so the scene
  // sees normal behaviour and the counters only observe it.
  void move() override {
    Sprite::move();
    ++moves;
  }
  void age() override {
    Sprite::age();
    ++ages;
  }
  // Nothing is painted, since the tests care only about the order of the calls.
  void draw() override { log.push_back("draw " + name); }
  void onCollision(SceneObject& other) override {
    Sprite::onCollision(other);
    // The cast is unchecked, so whatever collides with a probe in these tests has to be a probe
    // too.
    log.push_back(name + " hit by " + static_cast<Probe&>(other).name);
    if (onHit) onHit();
  }

  std::vector<std::string>& log;
  std::string name;
  int& deaths;
  int moves = 0;
  int ages = 0;
  std::function<void()> onHit;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.update(); }  // a new scene's first update only ends its freeze

  // Probes share the position (100, 100), so any two of them overlap unless a test moves one. The
  // caller has to hand the result to a scene, which then destroys it.
  Probe* probe(const std::string& name, float z = 100, int32_t kind = 0) {
    auto* p = new Probe(image.get(), log, name, deaths);
    p->setPosition(100, 100, z);
    p->kind = kind;
    return p;
  }
  // addObject only queues the probe; it joins the scene's lists at the next update that is not
  // frozen.
  Probe* add(const std::string& name, float z = 100, int32_t kind = 0) {
    Probe* p = probe(name, z, kind);
    scene.addObject(p);
    return p;
  }
  // Clearing first drops the lines that collisions left during updates, so the returned copy holds
  // draw calls alone.
  std::vector<std::string> drawOrder() {
    log.clear();
    scene.draw();
    return log;
  }

  std::unique_ptr<Image> image = solidImage(16, 16);
  std::vector<std::string> log;
  int deaths = 0;
  Scene scene;  // declared last: destroys its objects before the image and the log go
};

using Strings = std::vector<std::string>;

// The first update is spent on ending the initial freeze and admits nothing, so the count stays 0
// until the second.
TEST(SceneStartTest, ObjectsAddedBeforeTheFirstUpdateWaitForTheSecond) {
  auto image = solidImage(4, 4);
  Scene scene;
  scene.addObject(new Sprite(image.get()));
  scene.update();
  EXPECT_EQ(scene.countObjects(CategoryAll, 0), 0);
  scene.update();
  EXPECT_EQ(scene.countObjects(CategoryAll, 0), 1);
}

TEST_F(SceneTest, FreezeOfNFramesSuspendsNPlusOneUpdates) {
  Probe* p = add("p");
  p->velocity = Vec3{1, 0, 0};
  for (int32_t n : {0, 1, 50}) {
    scene.update();
    const int moves = p->moves;
    scene.freeze(n);
    // The loop runs n + 1 times, so freeze(0) still costs one update and freeze(50) costs 51. The
    // scene must report itself frozen before each of them and free right after the last.
    for (int32_t i = 0; i <= n; ++i) {
      EXPECT_TRUE(scene.isFrozen());
      scene.update();
    }
    EXPECT_FALSE(scene.isFrozen());
    EXPECT_EQ(p->moves, moves) << n;
    scene.update();
    EXPECT_EQ(p->moves, moves + 1) << n;
  }
}

TEST_F(SceneTest, DepthOrderDrawsFarthestFirstAndLaterAdmittedFirstAmongEquals) {
  add("a", 200);
  add("b", 100);
  add("c", 100);  // same admission, admitted after b
  scene.update();
  EXPECT_EQ(drawOrder(), (Strings{"draw a", "draw c", "draw b"}));
  // The new d has the same depth as b and c and goes in front of both, while e and f take the two
  // ends by their depth of 300 and 0.
  add("d", 100);
  add("e", 300);
  add("f", 0);
  scene.update();
  EXPECT_EQ(drawOrder(), (Strings{"draw e", "draw a", "draw d", "draw c", "draw b", "draw f"}));
  // No object has kind 9, which shows that the kind is ignored when all categories are asked for.
  EXPECT_EQ(static_cast<Probe*>(scene.firstObject(CategoryAll, 9))->name, "e");
  // The kind list keeps admission order.
  std::string walk;
  for (SceneObject* o = scene.firstObject(CategorySprite, 0); o; o = scene.nextObject())
    walk += static_cast<Probe*>(o)->name;
  EXPECT_EQ(walk, "abcdef");
}

TEST_F(SceneTest, ObjectsAddedDuringAPassTakePartFromTheNextFrame) {
  scene.enableCollision(0, 0);
  Probe* a = add("a");
  add("b");
  Probe* spawned = nullptr;
  a->onHit = [&] {
    // The hook runs more than once, because a and b overlap in every frame and a kind enabled with
    // itself is reported twice per side. Without this check further objects would be spawned.
    if (spawned) return;
    spawned = probe("s");
    scene.addObject(spawned);
  };
  // The spawned object is queued in the middle of the collision pass, so this update neither
  // moves, ages nor counts it.
  scene.update();
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->moves, 0);
  EXPECT_EQ(spawned->ages, 0);
  EXPECT_EQ(scene.countObjects(CategoryAll, 0), 2);
  log.clear();
  scene.update();
  EXPECT_EQ(spawned->moves, 1);
  EXPECT_EQ(spawned->ages, 1);
  EXPECT_TRUE(spawned->hit);
  EXPECT_EQ(scene.countObjects(CategoryAll, 0), 3);
}

// The two deaths are n, already admitted, and pending, still waiting in the queue. The kind list
// keeps p1 before p2, while drawing reverses them because they are equally deep.
TEST_F(SceneTest, ResetKeepsExactlyThePersistentObjectsInTheirOrder) {
  scene.addPersistentObject(probe("p1", 100, 2));
  add("n", 50, 2);
  scene.addPersistentObject(probe("p2", 100, 2));
  scene.update();
  add("pending", 10, 2);
  scene.reset();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(scene.countObjects(CategoryAll, 0), 2);
  std::string walk;
  for (SceneObject* o = scene.firstObject(CategorySprite, 2); o; o = scene.nextObject())
    walk += static_cast<Probe*>(o)->name;
  EXPECT_EQ(walk, "p1p2");
  EXPECT_EQ(drawOrder(), (Strings{"draw p2", "draw p1"}));
}

// In the first two rows the object of kind 3 hears of the hit first, whether the pair is enabled
// as (3, 1) or (1, 3). A kind enabled with itself meets each pair from both ends, giving four
// lines. In the fourth row a is alone in kind 1 and must not hit itself.
TEST_F(SceneTest, CollisionPassReportsEnabledPairsOncePerSidePerFrame) {
  const struct {
    const char* name;
    int32_t kindA, kindB;
    uint8_t groupsB;
    int32_t enableA, enableB;
    Strings log;
  } cases[] = {
      {"pair enabled reversed", 1, 3, 1, 3, 1, {"b hit by a", "a hit by b"}},
      {"pair enabled in order", 3, 1, 1, 1, 3, {"a hit by b", "b hit by a"}},
      {"kind with itself", 2, 2, 1, 2, 2, {"b hit by a", "a hit by b", "a hit by b", "b hit by a"}},
      {"other pair enabled", 1, 3, 1, 1, 1, {}},
      {"no shared group", 1, 3, 2, 1, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.update();
    auto* a = probe("a", 100, c.kindA);
    auto* b = probe("b", 100, c.kindB);
    b->collisionGroups = c.groupsB;
    // Sprite b now covers 102 to 117 and still overlaps a, which ends at 107, so only kinds and
    // groups decide the result.
    b->setXY(110, 110);
    s.addObject(a);
    s.addObject(b);
    s.enableCollision(c.enableA, c.enableB);
    // The second frame must log the same lines again, as the pass keeps no memory of pairs already
    // reported.
    for (int frame = 0; frame < 2; ++frame) {
      log.clear();
      s.update();
      EXPECT_EQ(log, c.log);
    }
    EXPECT_EQ(a->hit, !c.log.empty());
    EXPECT_EQ(a->hasHitKind(c.kindB), !c.log.empty());
  }
}

TEST_F(SceneTest, AdmissionFilesByCategoryAndKind) {
  // Categories 0 and 7 fall back to 5, and so does category 1 for an object that is not a sprite.
  // The corrected category is written back to the object.
  const struct {
    int32_t category;
    bool sprite;
    int32_t filedAs;
  } cases[] = {{0, false, 5}, {7, false, 5}, {2, false, 2}, {4, false, 4},
               {1, true, 1},  {1, false, 5}, {5, true, 5}};
  ObjectList keep;  // holds the objects after the scene has let them go
  for (const auto& c : cases) {
    SceneObject* object = c.sprite ? static_cast<SceneObject*>(new Sprite(image.get()))
                                   : new PictureObject(image.get());
    object->category = c.category;
    object->kind = 9;
    keep.pushBack(object);
    Scene s;
    s.addObject(object);
    // Admitting directly avoids the new scene's initial freeze and runs no frame.
    s.admitPendingObjects();
    EXPECT_EQ(object->category, c.filedAs) << c.category;
    EXPECT_EQ(s.countObjects(c.filedAs, 9), 1) << c.category;
    EXPECT_EQ(s.firstObject(c.filedAs, 9), object) << c.category;
    EXPECT_EQ(s.nextObject(), nullptr);
  }
  EXPECT_EQ(scene.firstObject(6, 0), nullptr);
  EXPECT_EQ(scene.nextObject(), nullptr);
  EXPECT_EQ(scene.countObjects(-1, 0), 0);
}

TEST_F(SceneTest, KindsOutsideTheRangeAreRunButNeverFiled) {
  Probe* wide = add("wide", 100, 16);
  Probe* negative = add("negative", 100, -1);
  add("normal", 100, 0);
  // Both calls name a kind that cannot be filed and must have no effect, although all three probes
  // lie on top of each other.
  scene.enableCollision(0, 16);
  scene.enableCollision(-1, 0);
  scene.update();
  EXPECT_EQ(scene.countObjects(CategoryAll, 0), 3);
  EXPECT_EQ(scene.countObjects(CategorySprite, 16), 0);
  EXPECT_EQ(scene.firstObject(CategorySprite, -1), nullptr);
  EXPECT_EQ(wide->moves, 1);
  EXPECT_EQ(negative->ages, 1);
  EXPECT_FALSE(wide->hit);
}

TEST_F(SceneTest, AnExpiredObjectIsNotDrawnAndIsGoneAfterTheNextUpdate) {
  Probe* brief = add("brief");
  // With a lifetime of 0 the first ageing gives 1 > 0. The object is then skipped by drawing but
  // stays filed and alive until the next update removes and destroys it.
  brief->lifetimeFrames = 0;
  add("stays");
  scene.update();  // the brief object ages out in its first frame
  EXPECT_EQ(drawOrder(), (Strings{"draw stays"}));
  EXPECT_EQ(scene.countObjects(CategorySprite, 0), 2);
  EXPECT_EQ(deaths, 0);
  scene.update();
  EXPECT_EQ(scene.countObjects(CategorySprite, 0), 1);
  EXPECT_EQ(scene.countObjects(CategoryAll, 0), 1);
  EXPECT_EQ(deaths, 1);
}

}  // namespace
