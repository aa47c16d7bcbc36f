// Game pads: the mapping from a pad's state to the game's key bits (dead zone and hysteresis of
// the stick, Back held for a new game, several pads as one, keys held back after the shell had
// them), and the routing that works the drawn shell's menu and dialogs by pad.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../support/fake_clock.h"
#include "engine/key_sample.h"
#include "engine/mouse_device.h"
#include "engine/pad_mapping.h"
#include "gfx/image.h"
#include "resource_ids.h"
#include "shell/drawn_window.h"
#include "shell/pad_routing.h"
#include "sys/null/null_resources.h"

namespace {

struct Pads {
  PadState pad[kMaxPads];

  Pads() { pad[0].connected = true; }
};

PadState with(PadButton button) {
  PadState state;
  state.connected = true;
  state.set(button, true);
  return state;
}

PadState stickAt(float x, float y) {
  PadState state;
  state.connected = true;
  state.leftX = x;
  state.leftY = y;
  return state;
}

TEST(PadMappingTest, EachButtonAndStickDirectionGivesItsKeyAndTheRestNone) {
  struct Case {
    const char* what;
    PadState state;
    uint8_t keys;
  };
  const Case cases[] = {
      {"d-pad left", with(PadLeft), KeyBitLeft},
      {"d-pad right", with(PadRight), KeyBitRight},
      {"d-pad up", with(PadUp), KeyBitUp},
      {"d-pad down", with(PadDown), KeyBitDown},
      {"stick left", stickAt(-1, 0), KeyBitLeft},
      {"stick right", stickAt(1, 0), KeyBitRight},
      {"stick up", stickAt(0, -1), KeyBitUp},
      {"stick down", stickAt(0, 1), KeyBitDown},
      {"stick up and left", stickAt(-0.7f, -0.7f), KeyBitLeft | KeyBitUp},
      {"stick inside the dead zone", stickAt(0.45f, -0.45f), 0},
      {"south", with(PadSouth), KeyBitSpace},
      {"start", with(PadStart), KeyBitEnter},
      {"back, just pressed", with(PadBack), 0},
      {"east", with(PadEast), 0},
      {"west", with(PadWest), 0},
      {"north", with(PadNorth), 0},
      {"left shoulder", with(PadLeftShoulder), 0},
      {"right shoulder", with(PadRightShoulder), 0},
      {"left trigger", with(PadLeftTrigger), 0},
      {"right trigger", with(PadRightTrigger), 0},
      {"guide", with(PadGuide), 0},
      {"left stick button", with(PadLeftStickButton), 0},
      {"right stick", [] {
         PadState s = stickAt(0, 0);
         s.rightX = 1;
         s.rightY = -1;
         return s;
       }(), 0},
  };
  for (const Case& c : cases) {
    PadMapping mapping;
    Pads pads;
    pads.pad[0] = c.state;
    EXPECT_EQ(mapping.read(pads.pad, 0), c.keys) << c.what;
  }
}

TEST(PadMappingTest, TheStickEngagesPastHalfItsTravelAndLetsGoOnlyBelowFourTenths) {
  PadMapping mapping;
  Pads pads;
  const struct {
    float x;
    uint8_t keys;
  } steps[] = {{0.45f, 0}, {0.55f, KeyBitRight}, {0.45f, KeyBitRight}, {0.41f, KeyBitRight},
               {0.35f, 0},  {0.45f, 0},           {-0.6f, KeyBitLeft},  {-0.42f, KeyBitLeft},
               {0.0f, 0}};
  for (const auto& step : steps) {
    pads.pad[0].leftX = step.x;
    EXPECT_EQ(mapping.read(pads.pad, 0), step.keys) << step.x;
  }
}

TEST(PadMappingTest, BackHeldForASecondGivesOneNewGameAndAShortPressNone) {
  PadMapping mapping;
  Pads pads;
  uint32_t now = 5000;
  auto readAt = [&](uint32_t ms) {
    now = ms;
    return mapping.read(pads.pad, now);
  };
  pads.pad[0].set(PadBack, true);
  EXPECT_EQ(readAt(5000), 0);
  EXPECT_EQ(readAt(5500), 0);
  pads.pad[0].set(PadBack, false);  // a stray press
  EXPECT_EQ(readAt(6200), 0);
  pads.pad[0].set(PadBack, true);
  EXPECT_EQ(readAt(6240), 0);
  EXPECT_EQ(readAt(7239), 0);
  EXPECT_EQ(readAt(7240), KeyBitF1);
  // Once per hold, however long.
  EXPECT_EQ(readAt(7280), 0);
  EXPECT_EQ(readAt(12000), 0);
  pads.pad[0].set(PadBack, false);
  EXPECT_EQ(readAt(12040), 0);
  pads.pad[0].set(PadBack, true);
  EXPECT_EQ(readAt(12080), 0);
  EXPECT_EQ(readAt(13100), KeyBitF1);
}

TEST(PadMappingTest, PadsAddUpAndOneThatGoesReleasesOnlyWhatItHeld) {
  PadMapping mapping;
  Pads pads;
  pads.pad[0] = with(PadLeft);
  pads.pad[3] = with(PadSouth);
  pads.pad[3].leftX = 1;
  EXPECT_EQ(mapping.read(pads.pad, 0), KeyBitLeft | KeyBitSpace | KeyBitRight);
  pads.pad[3].connected = false;
  EXPECT_EQ(mapping.read(pads.pad, 40), KeyBitLeft);
  // The next pad in that slot starts afresh: no stick engaged from before.
  pads.pad[3] = stickAt(0.45f, 0);
  EXPECT_EQ(mapping.read(pads.pad, 80), KeyBitLeft);
  pads.pad[0].connected = false;
  EXPECT_EQ(mapping.read(pads.pad, 120), 0);
}

TEST(PadMappingTest, KeysHeldBackReachTheGameOnlyOncePressedAgain) {
  PadMapping mapping;
  Pads pads;
  pads.pad[0] = with(PadSouth);
  pads.pad[0].set(PadRight, true);
  pads.pad[1].connected = true;
  EXPECT_EQ(mapping.read(pads.pad, 0), KeyBitSpace | KeyBitRight);
  mapping.holdBack();
  EXPECT_EQ(mapping.read(pads.pad, 40), 0);
  // What is pressed after is heard, on any pad.
  pads.pad[1].set(PadStart, true);
  EXPECT_EQ(mapping.read(pads.pad, 80), KeyBitEnter);
  pads.pad[0].set(PadSouth, false);
  EXPECT_EQ(mapping.read(pads.pad, 120), KeyBitEnter);
  pads.pad[0].set(PadSouth, true);
  EXPECT_EQ(mapping.read(pads.pad, 160), KeyBitEnter | KeyBitSpace);
  // Back held while held back never becomes a new game.
  pads.pad[0].set(PadBack, true);
  mapping.read(pads.pad, 200);
  mapping.holdBack();
  EXPECT_EQ(mapping.read(pads.pad, 5000) & KeyBitF1, 0);
}

// The window with its menu, driven by a front whose events are pad states in turn.
class PadRoutingTest : public ::testing::Test, public DrawnFront {
 protected:
  void SetUp() override {
    sys::setResourceDir(PLIMO_ASSET_DIR);
    screen.create(DrawnWindow::kPictureWidth, DrawnWindow::kPictureHeight);
    window = std::make_unique<DrawnWindow>(&screen, &mouse);
    ASSERT_TRUE(window->loadShell(IDR_MAIN_MENU));
    window->attachFront(this);
    routing = std::make_unique<PadRouting>(*window, heldKeys);
    held.clear();
  }
  void TearDown() override { window.reset(); }

  // Each pump of an open dialog takes the next state of the script; the dialog's loop waits 10 ms
  // of the fake clock between pumps.
  void pumpEvents() override {
    if (next < script.size()) poll(script[next++]);
  }
  void present() override {}

  void poll(const PadState& state) {
    Pads pads;
    pads.pad[0] = state;
    routing->poll(pads.pad, clock.time);
  }
  static void heldKeys(uint32_t mask) { held.push_back(mask); }

  FakeClock clock;
  Image screen;
  MouseDevice mouse;
  std::unique_ptr<DrawnWindow> window;
  std::unique_ptr<PadRouting> routing;
  std::vector<PadState> script;
  size_t next = 0;
  static inline std::vector<uint32_t> held;
};

TEST_F(PadRoutingTest, TheGameHearsThePadUntilTheMenuOpensAndTheMenuIsWorkedByPad) {
  poll(with(PadRight));
  EXPECT_EQ(held.back(), KeyBitRight);
  // The left shoulder opens the menu: the game hears nothing while it is open.
  PadState shoulder = with(PadLeftShoulder);
  shoulder.set(PadRight, true);
  poll(shoulder);
  EXPECT_TRUE(window->menuStripOpen());
  poll(with(PadRight));
  EXPECT_EQ(held.back(), 0u);
  // The Right held from before moves nothing; pressed again it opens the next drop-down.
  poll(PadState{true});
  poll(with(PadRight));
  poll(PadState{true});
  poll(with(PadDown));
  poll(PadState{true});
  poll(with(PadSouth));
  EXPECT_FALSE(window->menuStripOpen());
  EXPECT_EQ(window->takeCommand(), CMD_INFO_GAMERULES);
  // South still held reaches the game only once pressed again.
  poll(with(PadSouth));
  EXPECT_EQ(held.back(), 0u);
  poll(PadState{true});
  poll(with(PadSouth));
  EXPECT_EQ(held.back(), KeyBitSpace);
  // Guide opens it too, and East closes it without a command.
  poll(with(PadGuide));
  EXPECT_TRUE(window->menuStripOpen());
  poll(with(PadEast));
  EXPECT_FALSE(window->menuStripOpen());
  EXPECT_EQ(window->takeCommand(), 0);
}

TEST_F(PadRoutingTest, TheDPadMovesADialogsFocusSouthPressesItAndEastCancels) {
  const PadState none{true};
  // Yes has the focus; right moves it to No, which South presses. A held direction repeats.
  script = {none, with(PadRight), none, with(PadSouth)};
  EXPECT_EQ(window->askOver("Register?", "Question", sys::MessageButtons::YesNo),
            sys::MessageAnswer::No);
  script = {none, with(PadRight), with(PadRight), none, with(PadStart)};
  next = 0;
  EXPECT_EQ(window->askOver("Register?", "Question", sys::MessageButtons::YesNo),
            sys::MessageAnswer::No);
  // Down held for 0.45 s moves the focus at once and again after 0.4 s: back on OK.
  script.assign(45, with(PadDown));
  script.insert(script.begin(), none);
  script.push_back(with(PadSouth));
  next = 0;
  EXPECT_EQ(window->askOver("Go on?", "Question", sys::MessageButtons::OkCancel),
            sys::MessageAnswer::Ok);
  script = {none, with(PadEast)};
  next = 0;
  EXPECT_EQ(window->askOver("Go on?", "Question", sys::MessageButtons::OkCancel),
            sys::MessageAnswer::Cancel);
  for (uint32_t mask : held) EXPECT_EQ(mask, 0u) << "the game heard the pad under a dialog";
}

}  // namespace
