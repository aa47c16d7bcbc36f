// The input devices: arrow recency and presses, Space taps and holds, the foreground rule, the
// memory cleared at a scene switch, and mouse presses reported on release.
#include <gtest/gtest.h>

#include <set>

#include "engine/keyboard_device.h"
#include "engine/mouse_device.h"
#include "sys/key_state.h"

namespace {

// Keys as the system reports them: down now, or pressed since the previous call for that key.
class FakeKeys : public sys::KeyState {
 public:
  FakeKeys() { sys::install<sys::KeyState>(this); }
  ~FakeKeys() override { sys::install<sys::KeyState>(nullptr); }
  bool downOrPressed(int key) override {
    const bool result = held.count(key) || tapped.count(key);
    tapped.erase(key);
    return result;
  }
  bool gameWindowInFront() override { return inFront; }

  std::set<int> held;
  std::set<int> tapped;
  bool inFront = true;
};

class KeyboardTest : public ::testing::Test {
 protected:
  FakeKeys keys;  // installed before the device exists
  KeyboardDevice keyboard;
};

TEST_F(KeyboardTest, TheArrowPressedLastWinsItsAxis) {
  using namespace sys;
  const struct {
    std::set<int> held;
    int32_t dirX, dirXPressed, dirY, dirYPressed;
  } steps[] = {
      {{kKeyRight}, 1, 1, 0, 0},
      {{kKeyRight, kKeyLeft}, -1, -1, 0, 0},
      {{kKeyRight}, 1, 0, 0, 0},  // Left released: Right again
      {{kKeyRight, kKeyLeft}, -1, -1, 0, 0},
      {{kKeyLeft}, -1, 0, 0, 0},  // Right released while Left is held
      {{}, 0, 0, 0, 0},
      {{kKeyRight, kKeyLeft, kKeyUp, kKeyDown}, -1, -1, -1, -1},  // one poll: Left and Up win
      {{kKeyRight, kKeyLeft, kKeyDown}, -1, 0, 1, 0},
  };
  int n = 0;
  for (const auto& step : steps) {
    keys.held = step.held;
    keyboard.poll();
    EXPECT_EQ(keyboard.dirX, step.dirX) << "step " << n;
    EXPECT_EQ(keyboard.dirXPressed, step.dirXPressed) << "step " << n;
    EXPECT_EQ(keyboard.dirY, step.dirY) << "step " << n;
    EXPECT_EQ(keyboard.dirYPressed, step.dirYPressed) << "step " << n;
    ++n;
  }
}

TEST_F(KeyboardTest, SpaceIsPressedOnceWhetherTappedBetweenPollsOrHeld) {
  keys.tapped = {sys::kKeySpace};
  keyboard.poll();
  EXPECT_EQ(keyboard.button1Pressed, 1);
  keyboard.poll();
  EXPECT_EQ(keyboard.button1Pressed, 0);
  EXPECT_EQ(keyboard.button1Held, 0);

  keys.held = {sys::kKeySpace, sys::kKeyReturn};
  int presses = 0;
  for (int i = 0; i < 4; ++i) {
    keyboard.poll();
    presses += keyboard.button1Pressed;
    EXPECT_EQ(keyboard.button1Held, 1);
  }
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(keyboard.button2Held, 1);
}

TEST_F(KeyboardTest, OutputsFreezeWhileAnotherWindowIsInFront) {
  keys.held = {sys::kKeyRight, sys::kKeySpace};
  keyboard.poll();
  keys.inFront = false;
  keys.held.clear();
  keys.tapped = {sys::kKeyReturn};
  for (int i = 0; i < 3; ++i) {
    keyboard.poll();
    EXPECT_EQ(keyboard.dirX, 1);
    EXPECT_EQ(keyboard.dirXPressed, 1);
    EXPECT_EQ(keyboard.button1Pressed, 1);
    EXPECT_EQ(keyboard.button2Pressed, 0);
  }
  keys.inFront = true;
  keyboard.poll();
  EXPECT_EQ(keyboard.dirX, 0);
  EXPECT_EQ(keyboard.button1Held, 0);
  EXPECT_EQ(keyboard.button2Pressed, 1);  // the tap was kept by the system meanwhile
}

TEST_F(KeyboardTest, ASceneSwitchRenewsHeldArrowsButNotHeldButtons) {
  keys.held = {sys::kKeyUp, sys::kKeySpace};
  keyboard.poll();
  keyboard.poll();
  keyboard.clearOutputs();
  EXPECT_EQ(keyboard.dirY, 0);
  EXPECT_EQ(keyboard.button1Held, 1);
  keyboard.poll();
  EXPECT_EQ(keyboard.dirYPressed, -1);
  EXPECT_EQ(keyboard.dirY, -1);
  EXPECT_EQ(keyboard.button1Pressed, 0);
}

TEST(MouseTest, AClickIsReportedInThePollAfterTheRelease) {
  MouseDevice mouse;
  const struct {
    int32_t held1, held2, pressed1, pressed2;
  } steps[] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
  for (const auto& step : steps) {
    mouse.button1Held = step.held1;  // as the window procedure writes them
    mouse.button2Held = step.held2;
    mouse.poll();
    EXPECT_EQ(mouse.button1Pressed, step.pressed1);
    EXPECT_EQ(mouse.button2Pressed, step.pressed2);
  }
  // A switch forgets that the button was down: its release is no click in the new scene.
  mouse.button1Held = 1;
  mouse.poll();
  mouse.clearOutputs();
  mouse.button1Held = 0;
  mouse.poll();
  EXPECT_EQ(mouse.button1Pressed, 0);
}

}  // namespace
