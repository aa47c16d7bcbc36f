// The drawn shell's portable pieces: layouts read from bytes, dialogs worked from the keyboard and
// the pointer as Windows dialogs are, the menu strip, the command keys, text wrapping and the
// placement of the canvas in a window.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../support/fake_clock.h"
#include "engine/key_sample.h"
#include "engine/mouse_device.h"
#include "gfx/image.h"
#include "online_dialog_ids.h"
#include "resource_ids.h"
#include "shell/canvas_placement.h"
#include "shell/command_keys.h"
#include "shell/drawn_dialog.h"
#include "shell/drawn_window.h"
#include "shell/held_key_routing.h"
#include "shell/key_routing.h"
#include "shell/menu_strip.h"
#include "shell/shell_font.h"
#include "shell/shell_layout.h"
#include "sys/key_state.h"
#include "sys/menu_bar.h"
#include "sys/null/memory_menu.h"
#include "sys/null/null_resources.h"
#include "sys/resources.h"

namespace {

std::vector<uint8_t> layoutBytes(uint16_t id) {
  sys::setResourceDir(PLIMO_ASSET_DIR);
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  EXPECT_TRUE(
      sys::use<sys::Resources>().find(sys::ResourceType::Layout, sys::resourceId(id), data, size));
  return std::vector<uint8_t>(data, data + size);
}

// A host that shows no message boxes: every one answers Cancel.
using NoHost = DialogHost;

ShellKeyEvent keyOf(ShellKey key, bool shift = false) {
  ShellKeyEvent event;
  event.key = key;
  event.shift = shift;
  return event;
}

std::vector<uint16_t> commandsOf(DrawnDialog& dialog) {
  std::vector<uint16_t> out;
  uint16_t id;
  while (dialog.nextCommand(id)) out.push_back(id);
  return out;
}

TEST(ShellLayoutTest, TheRegistrationLayoutHasTheTemplatesControlsAndDamagedBytesAreRefused) {
  const std::vector<uint8_t> bytes = layoutBytes(IDD_REGISTRATION);
  DialogLayout layout;
  ASSERT_TRUE(parseDialogLayout(bytes.data(), uint32_t(bytes.size()), layout));
  EXPECT_EQ(layout.width, 236);
  EXPECT_EQ(layout.height, 170);
  ASSERT_EQ(layout.controls.size(), 8u);
  EXPECT_EQ(layout.controls[0].id, IDC_REG_USER_NAME);
  EXPECT_EQ(layout.controls[1].style & kStylePassword, kStylePassword);
  EXPECT_EQ(layout.controls[2].kind, DialogControl::DefaultButton);
  // Every cut of the bytes, and one byte too many, is refused whole.
  for (size_t length = 0; length < bytes.size(); ++length) {
    DialogLayout cut;
    EXPECT_FALSE(parseDialogLayout(bytes.data(), uint32_t(length), cut)) << length;
  }
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(parseDialogLayout(longer.data(), uint32_t(longer.size()), layout));
  // A menu is not a dialog, and the other way round.
  const std::vector<uint8_t> menuBytes = layoutBytes(IDR_MAIN_MENU);
  EXPECT_FALSE(parseDialogLayout(menuBytes.data(), uint32_t(menuBytes.size()), layout));
  MenuLayout menu;
  EXPECT_FALSE(parseMenuLayout(bytes.data(), uint32_t(bytes.size()), menu));
  ASSERT_TRUE(parseMenuLayout(menuBytes.data(), uint32_t(menuBytes.size()), menu));
  ASSERT_EQ(menu.dropDowns.size(), 4u);
  EXPECT_EQ(menu.dropDowns[0].items[2].command, CMD_QUIT);
}

class DrawnDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> bytes = layoutBytes(IDD_REGISTRATION);
    ASSERT_TRUE(parseDialogLayout(bytes.data(), uint32_t(bytes.size()), layout));
  }
  DialogLayout layout;
  ShellFont font;  // not loaded: nothing is drawn, the behaviour is the same
  NoHost host;
};

TEST_F(DrawnDialogTest, TabWalksTheTabStopsInTemplateOrderAndEnterAndEscapeGiveTheirCommands) {
  DrawnDialog dialog(layout, font, host);
  char text[300];
  // The first control that takes the focus has it: the user name.
  EXPECT_NE(dialog.describe().find("\"focus\":1003"), std::string::npos);
  const int order[] = {IDC_REG_PASSWORD, 1, 2, IDC_REG_NEW_USER, IDC_REG_USER_NAME};
  for (int expected : order) {
    dialog.onKey(keyOf(ShellKey::Tab));
    EXPECT_NE(dialog.describe().find("\"focus\":" + std::to_string(expected)), std::string::npos)
        << expected;
  }
  dialog.onKey(keyOf(ShellKey::Tab, true));
  EXPECT_NE(dialog.describe().find("\"focus\":1002"), std::string::npos);
  // Enter in a field presses the default button (OK); on a focused button, that button.
  dialog.setFocus(IDC_REG_USER_NAME);
  dialog.onKey(keyOf(ShellKey::Enter));
  dialog.setFocus(2);
  dialog.onKey(keyOf(ShellKey::Enter));
  dialog.onKey(keyOf(ShellKey::Escape));
  EXPECT_EQ(commandsOf(dialog), (std::vector<uint16_t>{1, 2, DrawnDialog::kCancel}));
  dialog.itemText(IDC_REG_USER_NAME, text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST_F(DrawnDialogTest, FieldsEditAtTheCursorTakeAtMost255CharactersAndAPasswordShowsAsStars) {
  DrawnDialog dialog(layout, font, host);
  char text[300];
  dialog.onTyped("anna@example.com");
  dialog.onKey(keyOf(ShellKey::Home));
  dialog.onKey(keyOf(ShellKey::Delete));
  dialog.onTyped("A");
  dialog.onKey(keyOf(ShellKey::End));
  dialog.onKey(keyOf(ShellKey::Backspace));
  dialog.onTyped(std::string("m\x01\n", 3));  // control characters are not typed
  dialog.itemText(IDC_REG_USER_NAME, text, sizeof text);
  EXPECT_STREQ(text, "Anna@example.com");
  // The caller's size bounds what it reads.
  dialog.itemText(IDC_REG_USER_NAME, text, 5);
  EXPECT_STREQ(text, "Anna");
  // A space arrives as typed text, as every character does; the Space key, which the front ends
  // report as well, types nothing more.
  dialog.onKey(keyOf(ShellKey::Space));
  dialog.onTyped(" ");
  dialog.itemText(IDC_REG_USER_NAME, text, sizeof text);
  EXPECT_STREQ(text, "Anna@example.com ");
  dialog.onKey(keyOf(ShellKey::Backspace));

  dialog.onKey(keyOf(ShellKey::Tab));
  dialog.onTyped(std::string(300, 'x'));
  dialog.itemText(IDC_REG_PASSWORD, text, sizeof text);
  EXPECT_EQ(std::strlen(text), DrawnDialog::kLongestFieldText);
  const std::string shown = dialog.describe();
  EXPECT_EQ(shown.find("xxx"), std::string::npos);
  EXPECT_NE(shown.find("\"1004\":\"***"), std::string::npos);
  // Set from the logic (the request's fields): also masked, also bounded.
  dialog.setItemText(IDC_REG_PASSWORD, "secret");
  EXPECT_EQ(dialog.describe().find("secret"), std::string::npos);
}

TEST_F(DrawnDialogTest, AButtonClicksOnlyWhenLetGoOverTheButtonItWentDownOn) {
  DrawnDialog dialog(layout, font, host);
  dialog.placeIn(552, 335);
  // OK sits at 7,150 in units of 7/4 pixel, under an 18-pixel title bar and a 2-pixel border.
  const int32_t okX = dialog.left() + 2 + 7 * 7 / 4 + 10;
  const int32_t okY = dialog.top() + 2 + DrawnDialog::kTitleHeight + 150 * 7 / 4 + 10;
  dialog.onPointerButton(true, okX, okY);
  dialog.onPointerButton(false, okX + 400, okY);  // dragged off
  EXPECT_TRUE(commandsOf(dialog).empty());
  dialog.onPointerButton(true, okX, okY);
  dialog.onPointerButton(false, okX, okY);
  EXPECT_EQ(commandsOf(dialog), std::vector<uint16_t>{1});
}

TEST(MessageBoxLayoutTest, ButtonsGiveTheSystemsCommandsAndTheFirstIsTheDefault) {
  ShellFont font;
  NoHost host;
  struct Case {
    sys::MessageButtons buttons;
    uint16_t enter;
  };
  for (Case c : {Case{sys::MessageButtons::Ok, 1}, Case{sys::MessageButtons::OkCancel, 1},
                 Case{sys::MessageButtons::YesNo, 6}}) {
    auto box = DrawnDialog::messageBox("Do you want to send the game to more friends now?",
                                       "The game has been sent", c.buttons, font, host);
    box->onKey(keyOf(ShellKey::Enter));
    EXPECT_EQ(commandsOf(*box), std::vector<uint16_t>{c.enter});
  }
}

TEST(MenuStripTest, TheKeyboardOpensWalksAndChoosesAsTheMenuOfAWindowDoes) {
  sys::MemoryMenu menu;
  sys::MemoryMenu& game = menu.addDropDown("Game");
  game.addCommand("New game (F1)", CMD_NEW_GAME);
  game.addCommand("Quit (Alt+F4)", CMD_QUIT);
  sys::MemoryMenu& info = menu.addDropDown("Info");
  info.addCommand("How to play", CMD_INFO_GAMERULES);
  int windowToken = 0;
  sys::attachMemoryMenu(&windowToken, &menu);
  ShellFont font;
  MenuStrip strip(font);
  strip.attach(&windowToken);

  EXPECT_EQ(strip.key(keyOf(ShellKey::F10)), 0);
  EXPECT_TRUE(strip.isOpen());
  // Down twice, Up once: the first item; Enter chooses it and closes.
  strip.key(keyOf(ShellKey::Down));
  strip.key(keyOf(ShellKey::Down));
  strip.key(keyOf(ShellKey::Up));
  EXPECT_EQ(strip.key(keyOf(ShellKey::Enter)), CMD_NEW_GAME);
  EXPECT_FALSE(strip.isOpen());
  // Left from the first drop-down wraps to the last.
  strip.key(keyOf(ShellKey::F10));
  strip.key(keyOf(ShellKey::Left));
  strip.key(keyOf(ShellKey::Down));
  EXPECT_EQ(strip.key(keyOf(ShellKey::Enter)), CMD_INFO_GAMERULES);
  strip.key(keyOf(ShellKey::F10));
  strip.key(keyOf(ShellKey::Escape));
  EXPECT_FALSE(strip.isOpen());
  // The pointer: a title opens its drop-down, an item chooses when let go over it.
  EXPECT_EQ(strip.pointerButton(true, 60, 5), 0);
  EXPECT_EQ(strip.pointerButton(false, 60, 5), 0);
  EXPECT_EQ(strip.pointerButton(true, 60, 16 + 2 + 8), 0);
  EXPECT_EQ(strip.pointerButton(false, 60, 16 + 2 + 8), CMD_INFO_GAMERULES);
  sys::attachMemoryMenu(&windowToken, nullptr);
}

TEST(CommandKeysTest, EveryMenuCommandHasAKeyThatGivesItAndALabel) {
  struct Case {
    ShellKey key;
    char letter;
    bool ctrl, shift, alt;
    uint16_t command;
  };
  const Case cases[] = {
      {ShellKey::F2, 0, false, false, false, CMD_INFO_GAMERULES},
      {ShellKey::F3, 0, false, false, false, CMD_INFO_COMPETITION},
      {ShellKey::F4, 0, false, false, false, CMD_INFO_MAKER},
      {ShellKey::F4, 0, false, false, true, CMD_QUIT},
      {ShellKey::Letter, 'Q', true, false, false, CMD_QUIT},
      {ShellKey::Letter, 'R', true, false, false, CMD_REGISTER},
      {ShellKey::Letter, 'S', true, false, false, CMD_SEND_GAME},
      {ShellKey::Letter, 'W', true, false, false, CMD_MAKER_WEB},
      {ShellKey::Letter, 'M', true, false, false, CMD_MUSIC_ON},
      {ShellKey::Letter, 'M', true, true, false, CMD_MUSIC_OFF},
      {ShellKey::Letter, 'E', true, false, false, CMD_SOUND_ON},
      {ShellKey::Letter, 'E', true, true, false, CMD_SOUND_OFF},
      // Keys the game reads itself give no command here; a letter without Ctrl is nothing.
      {ShellKey::F1, 0, false, false, false, 0},
      {ShellKey::Space, 0, false, false, false, 0},
      {ShellKey::Letter, 'R', false, false, false, 0},
  };
  for (const Case& c : cases) {
    ShellKeyEvent event;
    event.key = c.key;
    event.letter = c.letter;
    event.ctrl = c.ctrl;
    event.shift = c.shift;
    event.alt = c.alt;
    EXPECT_EQ(commandForKey(event), c.command) << int(c.key) << c.letter;
    if (c.command) EXPECT_STRNE(keyLabelOf(c.command), "");
  }
  for (uint16_t command : {CMD_NEW_GAME, CMD_START_GAME}) EXPECT_STRNE(keyLabelOf(command), "");
}

// A drawn window over a screen of the picture's size, its shell (font, menu) loaded.
struct LoadedWindow {
  Image screen;
  MouseDevice mouse;
  DrawnWindow window{&screen, &mouse};
  LoadedWindow() {
    layoutBytes(IDR_MAIN_MENU);  // the asset folder as the resources
    screen.create(DrawnWindow::kPictureWidth, DrawnWindow::kPictureHeight);
    EXPECT_TRUE(window.loadShell(IDR_MAIN_MENU));
  }
};

std::vector<std::pair<int, bool>> gameHeard;
void hearGameKey(int virtualKey, bool down) {
  gameHeard.push_back({virtualKey, down});
}

TEST(KeyRoutingTest, TheGameHearsItsKeysWhenNothingElseHasThemAndAltAloneOpensTheMenu) {
  LoadedWindow loaded;
  DrawnWindow& window = loaded.window;
  gameHeard.clear();
  KeyRouting keys(window, hearGameKey);
  const ShellKeyEvent none;
  ShellKeyEvent ctrlSpace = keyOf(ShellKey::Space);
  ctrlSpace.ctrl = true;
  keys.key(true, sys::kKeySpace, keyOf(ShellKey::Space), false);
  keys.key(true, sys::kKeySpace, ctrlSpace, false);   // a shortcut is not the game's
  keys.key(false, sys::kKeySpace, ctrlSpace, false);  // letting go always reaches it
  // Alt pressed and let go alone opens the menu, which has the keys then.
  keys.key(true, 0, none, true);
  keys.key(false, 0, none, true);
  EXPECT_FALSE(window.gameHearsKeys());
  keys.key(true, sys::kKeyLeft, keyOf(ShellKey::Left), false);
  keys.key(false, sys::kKeyLeft, keyOf(ShellKey::Left), false);
  keys.key(true, 0, keyOf(ShellKey::Escape), false);
  EXPECT_TRUE(window.gameHearsKeys());
  // Alt with another key between is a shortcut, not the menu.
  ShellKeyEvent altX = keyOf(ShellKey::Letter);
  altX.letter = 'X';
  altX.alt = true;
  keys.key(true, 0, none, true);
  keys.key(true, 0, altX, false);
  keys.key(false, 0, none, true);
  EXPECT_TRUE(window.gameHearsKeys());
  EXPECT_EQ(gameHeard,
            (std::vector<std::pair<int, bool>>{
                {sys::kKeySpace, true}, {sys::kKeySpace, false}, {sys::kKeyLeft, false}}));
}

TEST(HeldKeyRoutingTest, TheGameHearsNewKeysOnlyWhileTheShellHasNoneAndLettingGoAlwaysReaches) {
  LoadedWindow loaded;
  DrawnWindow& window = loaded.window;
  uint32_t heard = 0;
  std::vector<ShellKey> shellHeard;
  HeldKeyRouting touch(
      window, [&](uint32_t mask) { heard = mask; },
      [&](const ShellKeyEvent& event) {
        shellHeard.push_back(event.key);
        window.key(event);
      });
  // Nothing else has the keys: walking while firing, one let go, the other still held.
  touch.held(KeyBitLeft);
  touch.held(KeyBitLeft | KeyBitSpace);
  EXPECT_EQ(heard, uint32_t(KeyBitLeft | KeyBitSpace));
  touch.held(KeyBitSpace);
  EXPECT_EQ(heard, uint32_t(KeyBitSpace));
  EXPECT_TRUE(shellHeard.empty());
  // With the menu open (F10 from the keyboard) a newly held key walks it; the fire the game heard
  // stays held for it until let go, and keys taken by the menu never reach the game.
  window.key(keyOf(ShellKey::F10));
  ASSERT_FALSE(window.gameHearsKeys());
  touch.held(KeyBitSpace | KeyBitDown);
  EXPECT_EQ(heard, uint32_t(KeyBitSpace));
  touch.held(KeyBitDown);
  EXPECT_EQ(heard, 0u);
  touch.held(0);
  // Enter picks the item the menu shows ("New game"): the menu closes and gives its command.
  touch.held(KeyBitEnter);
  EXPECT_EQ(shellHeard, (std::vector<ShellKey>{ShellKey::Down, ShellKey::Enter}));
  EXPECT_TRUE(window.gameHearsKeys());
  EXPECT_EQ(window.takeCommand(), CMD_NEW_GAME);
  // Enter, taken by the menu and still held, is not the game's until it is held anew.
  touch.held(KeyBitEnter | KeyBitRight);
  EXPECT_EQ(heard, uint32_t(KeyBitRight));
  touch.held(0);
  touch.held(KeyBitEnter);
  EXPECT_EQ(heard, uint32_t(KeyBitEnter));
  EXPECT_EQ(touch.heldNow(), uint32_t(KeyBitEnter));
}

// A front end that plays a script of input, one step at each pump of a dialog's loop, and keeps
// what it was told of the field that takes typing.
class ScriptedFront : public DrawnFront {
 public:
  void pumpEvents() override {
    if (step < script.size()) script[step++]();
  }
  void present() override {}
  void typingFieldChanged(const TypingField* field) override {
    told.push_back(field ? (field->password ? "password:" : "text:") + field->text + "@" +
                               std::to_string(field->cursor)
                         : "none");
  }
  std::vector<std::function<void()>> script;
  size_t step = 0;
  std::vector<std::string> told;
};

TEST(DrawnWindowTest, TheFrontEndIsToldOfTheFieldThatTakesTypingUntilTheDialogCloses) {
  const std::vector<uint8_t> bytes = layoutBytes(IDD_REGISTRATION);
  DialogLayout layout;
  ASSERT_TRUE(parseDialogLayout(bytes.data(), uint32_t(bytes.size()), layout));
  FakeClock clock;
  LoadedWindow loaded;
  DrawnWindow& window = loaded.window;
  ScriptedFront front;
  window.attachFront(&front);
  DrawnDialog dialog(layout, window.shellFont(), window.dialogHost());
  struct EndsOnOk : DialogLogic {
    void open(DialogView& view) override { view.setItemText(IDC_REG_USER_NAME, "anna"); }
    void command(DialogView& view, int32_t id) override {
      if (id == 1) view.end();
    }
  } logic;
  front.script = {[&] { window.typed("@x"); },
                  [&] { window.key(keyOf(ShellKey::Home)); },
                  [&] { window.key(keyOf(ShellKey::Tab)); },
                  [&] { window.typed("pw"); },
                  [&] {},                                     // nothing changed: nothing told
                  [&] { window.key(keyOf(ShellKey::Tab)); },  // to OK, which takes no typing
                  [&] { window.key(keyOf(ShellKey::Tab, true)); },
                  [&] { window.key(keyOf(ShellKey::Enter)); }};
  window.runDialog(dialog, logic);
  EXPECT_EQ(front.told, (std::vector<std::string>{"text:anna@4", "text:anna@x@6", "text:anna@x@0",
                                                  "password:@0", "password:pw@2", "none",
                                                  "password:pw@2", "none"}));
}

TEST(WrapTextTest, LinesBreakAtLineFeedsAndBetweenWords) {
  struct Case {
    const char* text;
    size_t columns;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Send the game\nto a friend", 16, {"Send the game", "to a friend"}},
      {"Win great prizes!", 15, {"Win great", "prizes!"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"one\r\n\r\ntwo", 10, {"one", "", "two"}},
      {"", 10, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.columns), c.lines) << c.text;
  EXPECT_TRUE(wrapText("anything", 0).empty());
}

TEST(CanvasPlacementTest, TheLargestWholeFactorCentredAndPointsMappedBack) {
  struct Case {
    int32_t width, height, scale, left, top;
  };
  const Case cases[] = {
      {1104, 670, 2, 0, 0},    {1280, 1024, 2, 88, 177}, {552, 335, 1, 0, 0},
      {400, 200, 1, -76, -67}, {1920, 1080, 3, 132, 37},
  };
  for (const Case& c : cases) {
    const CanvasPlacement p = placeCanvas(552, 335, c.width, c.height);
    EXPECT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
  }
  const CanvasPlacement p = placeCanvas(552, 335, 1280, 1024);
  EXPECT_EQ(p.canvasX(88), 0);
  EXPECT_EQ(p.canvasX(89), 0);
  EXPECT_EQ(p.canvasX(90), 1);
  EXPECT_EQ(p.canvasX(87), -1);
  EXPECT_EQ(p.canvasX(86), -1);
  EXPECT_EQ(p.canvasX(85), -2);
}

TEST(CanvasPlacementTest, ScaledDrawingRepeatsEachPixelAndStaysInsideTheArea) {
  RgbCanvas canvas(3, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) canvas.setPixel(x, y, Rgb(10 * y + x + 1));
  // A window smaller than the scaled canvas: cut, never written outside.
  const int32_t width = 5, height = 3;
  std::vector<uint32_t> area(width * height + 4, 0xEEEEEEEE);
  const CanvasPlacement placement = placeCanvas(3, 2, width, height);
  drawScaled(canvas, placement, reinterpret_cast<uint8_t*>(area.data()), width * 4, width, height);
  EXPECT_EQ(area[width * height], 0xEEEEEEEEu);
  const CanvasPlacement two = placeCanvas(3, 2, 6, 4);
  std::vector<uint32_t> big(24, 0);
  drawScaled(canvas, two, reinterpret_cast<uint8_t*>(big.data()), 6 * 4, 6, 4);
  EXPECT_EQ(big, (std::vector<uint32_t>{1,  1,  2,  2,  3,  3,  1,  1,  2,  2,  3,  3,
                                        11, 11, 12, 12, 13, 13, 11, 11, 12, 12, 13, 13}));
}

}  // namespace
