// The frame clock: pacing, drawing only frames that waited, scene switches and play time.
#include <gtest/gtest.h>

#include "../support/fake_clock.h"
#include "app/app_state.h"
#include "app/services.h"
#include "engine/game_loop.h"
#include "engine/game_window_link.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

// Counts the frames that reached drawing: the loop hands the window the scene's palette exactly
// when it draws.
class DrawCounter : public GameWindowLink {
 public:
  void setPalette(Palette* palette) override {
    ++drawn;
    lastPalette = palette;
  }
  void postCommand(uint16_t) override {}
  int drawn = 0;
  Palette* lastPalette = nullptr;
};

class TestLoop : public GameLoop {
 public:
  TestLoop() : GameLoop(&::services().keyboard, &::services().mouse) {}
  void update() override {
    ++updates;
    playing = playScene != nullptr && currentScene() == playScene;
  }
  int updates = 0;
  Scene* playScene = nullptr;
};

class GameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appState() = AppState();
    loop.attachWindow(&window);
    loop.resetForNewGame();
  }
  FakeClock clock;  // installed before the loop takes its clock origin
  DrawCounter window;
  TestLoop loop;
  Scene title;
  Scene play;
};

TEST_F(GameLoopTest, FrameZeroIsNeverDrawnAndLaterFramesWaitForTheirTime) {
  loop.setNextScene(&title);
  EXPECT_EQ(loop.runFrame(), 1u);
  EXPECT_EQ(window.drawn, 0);
  EXPECT_TRUE(clock.sleeps.empty());

  // Frame 1 is due 40 ms after the origin: the loop sleeps the rest and draws.
  clock.time += 15;
  loop.runFrame();
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_EQ(clock.sleeps[0], 25u);
  EXPECT_EQ(window.drawn, 1);
  EXPECT_EQ(window.lastPalette, &title.palette());
  EXPECT_EQ(clock.periodRequests, 2);
}

TEST_F(GameLoopTest, LateFrameRunsItsUpdateButIsNotDrawn) {
  loop.setNextScene(&title);
  loop.runFrame();
  clock.time += 100;  // frame 1 was due at 40 ms
  loop.runFrame();
  EXPECT_EQ(loop.updates, 2);
  EXPECT_EQ(window.drawn, 0);
  // Frame 2 is due at 80 ms and still late; frame 3 at 120 ms waits 20 ms and is drawn.
  loop.runFrame();
  EXPECT_EQ(window.drawn, 0);
  loop.runFrame();
  EXPECT_EQ(window.drawn, 1);
  EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{20});
}

TEST_F(GameLoopTest, AfterResyncTheNextFrameRunsAtOnceUndrawnThenPacingResumes) {
  loop.setNextScene(&title);
  loop.runFrame();
  clock.time += 5000;  // a dialog was open
  loop.resyncClock();
  loop.runFrame();
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(window.drawn, 0);
  loop.runFrame();
  EXPECT_EQ(clock.sleeps.size(), 1u);
  EXPECT_EQ(window.drawn, 1);
}

TEST_F(GameLoopTest, PlayIsCreditedWhenThePlaySceneIsLeftAndDroppedByANewGame) {
  loop.playScene = &play;
  loop.setNextScene(&play);
  loop.runFrame();  // switches to play; the update sees it and sets playing
  loop.runFrame();  // the stretch opens
  clock.time += 3000;
  loop.setNextScene(&title);
  loop.runFrame();  // switches away: the stretch is credited in this frame, before the offer
  const uint32_t credited = appState().gamePlayTime;
  EXPECT_GE(credited, 3000u);
  EXPECT_EQ(appState().runPlayTime, credited);
  loop.runFrame();
  EXPECT_EQ(appState().gamePlayTime, credited);

  // A second stretch dropped by a new game is not credited to either total.
  loop.setNextScene(&play);
  loop.runFrame();
  loop.runFrame();
  clock.time += 7000;
  loop.resetForNewGame();
  appState().tamperFlag = true;
  loop.resetForNewGame();
  EXPECT_FALSE(appState().tamperFlag);
  EXPECT_EQ(appState().gamePlayTime, 0u);
  loop.setNextScene(&title);
  loop.runFrame();
  loop.runFrame();
  EXPECT_EQ(appState().runPlayTime, credited);
  EXPECT_TRUE(loop.onTitle);
  EXPECT_TRUE(loop.gameFinished);
}

TEST_F(GameLoopTest, SwitchWaitsWhileTheCurrentSceneIsFrozen) {
  loop.setNextScene(&title);
  loop.runFrame();
  title.update();  // a new scene starts frozen for its first update only
  title.freeze(2);
  loop.setNextScene(&play);
  // A freeze of 2 suspends three updates; the third ends the freeze, and the switch follows
  // in that same frame.
  loop.runFrame();
  EXPECT_EQ(loop.currentScene(), &title);
  loop.runFrame();
  EXPECT_EQ(loop.currentScene(), &title);
  loop.runFrame();
  EXPECT_EQ(loop.currentScene(), &play);
}

TEST_F(GameLoopTest, SwitchAdmitsTheNewSceneAtOnceAndClearsInputOnlyForANewScene) {
  MouseDevice& mouse = ::services().mouse;
  Image image(4, 4);
  title.addObject(new Sprite(&image));
  mouse.pointerX = 7;  // as the window procedure left it
  loop.setNextScene(&title);
  loop.runFrame();
  EXPECT_EQ(title.countObjects(CategoryAll, 0), 1);  // admitted by the switch itself
  EXPECT_EQ(mouse.pointerX, 0);

  mouse.pointerX = 7;
  loop.setNextScene(&title);  // already current: no switch
  loop.runFrame();
  EXPECT_EQ(mouse.pointerX, 7);
  mouse.clearOutputs();
  title.reset();  // lets the sprite go before its image
}

}  // namespace
