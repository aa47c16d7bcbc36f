// Menu and caption translation on a real window under Wine: a menu bar with drop-downs and a
// column of real push buttons, read back through the system after load, a second load and reset,
// and a catalogue that outlives its window.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/button_bar.h"
#include "platform/caption_button.h"
#include "text/built_in_catalogue.h"
#include "text/text_catalogue.h"

namespace {

struct MenuItem {
  std::string text;
  UINT id;
  bool operator==(const MenuItem& o) const { return text == o.text && id == o.id; }
};

std::ostream& operator<<(std::ostream& out, const MenuItem& item) {
  return out << '"' << item.text << "\" " << item.id;
}

// The window under test: a menu in the shape of the game's, with one item the catalogue lacks,
// and three caption buttons of which the last is blank.
class TranslatedWindow {
 public:
  TranslatedWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "plimo_translation_test";
    RegisterClassA(&windowClass);
    HMENU bar = CreateMenu();
    HMENU game = CreatePopupMenu();
    AppendMenuA(game, MF_STRING, 40001, "[mnu_game_new]");
    AppendMenuA(game, MF_STRING, 40028, "[mnu_game_start]");
    AppendMenuA(game, MF_STRING, 40024, "[mnu_game_quit]");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(game), "[mnu_game]");
    HMENU settings = CreatePopupMenu();
    AppendMenuA(settings, MF_STRING, 40032, "[mnu_settings_mus_on]");
    AppendMenuA(settings, MF_STRING, 40099, "[no_such_key]");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), "[mnu_settings]");
    window = CreateWindowExA(0, "plimo_translation_test", "translation", WS_OVERLAPPEDWINDOW, 0, 0,
                             600, 400, nullptr, bar, GetModuleHandleA(nullptr), nullptr);
    buttons = std::make_unique<ButtonBar>();
    buttons->setLayout(422, 2, 130);
    buttons->addButton(new CaptionButton("[bgrp_gamerules]", 40002), 38);
    buttons->addButton(new CaptionButton("[bgrp_send]", 40031), 49);
    buttons->addButton(new CaptionButton("", 0), 105);
    buttons->createButtons(window);
  }
  ~TranslatedWindow() {
    if (window) DestroyWindow(window);
  }

  // Every item of the bar and its drop-downs, read by position as the system has them.
  std::vector<MenuItem> menu() const {
    std::vector<MenuItem> out;
    HMENU bar = GetMenu(window);
    for (int top = 0; top < GetMenuItemCount(bar); ++top) {
      out.push_back({text(bar, top), GetMenuItemID(bar, top)});
      HMENU dropDown = GetSubMenu(bar, top);
      for (int i = 0; i < GetMenuItemCount(dropDown); ++i)
        out.push_back({text(dropDown, i), GetMenuItemID(dropDown, i)});
    }
    return out;
  }
  // What each push button shows.
  std::vector<std::string> captions() const {
    std::vector<std::string> out;
    for (SceneObject* o = buttons->first(); o; o = buttons->next()) {
      char shown[100] = {};
      GetWindowTextA(static_cast<HWND>(static_cast<CaptionButton*>(o)->child()), shown,
                     sizeof shown);
      out.push_back(shown);
    }
    return out;
  }

  HWND window = nullptr;
  std::unique_ptr<ButtonBar> buttons;

 private:
  static std::string text(HMENU menu, int position) {
    char buffer[200] = {};
    GetMenuStringA(menu, position, buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
  }
};

const UINT kDropDown = 0xFFFFFFFF;

const std::vector<MenuItem> kKeys = {
    {"[mnu_game]", kDropDown},  {"[mnu_game_new]", 40001},     {"[mnu_game_start]", 40028},
    {"[mnu_game_quit]", 40024}, {"[mnu_settings]", kDropDown}, {"[mnu_settings_mus_on]", 40032},
    {"[no_such_key]", 40099},
};
const std::vector<std::string> kCaptionKeys = {"[bgrp_gamerules]", "[bgrp_send]", ""};

TEST(MenuTranslationWin, LoadTranslatesOnceKeepsIdentifiersAndResetBringsTheKeysBack) {
  TranslatedWindow shown;
  ASSERT_NE(shown.window, nullptr);
  TextCatalogue catalogue;
  catalogue.attachWindow(shown.window);
  catalogue.setButtonBar(shown.buttons.get());
  ASSERT_EQ(shown.menu(), kKeys);
  ASSERT_EQ(shown.captions(), kCaptionKeys);

  catalogue.load(builtInCatalogue);
  const std::vector<MenuItem> translated = shown.menu();
  ASSERT_EQ(translated.size(), kKeys.size());
  EXPECT_EQ(translated[0].text, "Game");
  EXPECT_EQ(translated[1], (MenuItem{"New game (F1)", 40001}));
  EXPECT_EQ(translated[2], (MenuItem{"Start game (space)", 40028}));
  EXPECT_EQ(translated[3], (MenuItem{"Quit (Alt+F4)", 40024}));
  EXPECT_EQ(translated[5].id, 40032u);
  EXPECT_EQ(translated[6], (MenuItem{"[translation missing]", 40099}));
  EXPECT_EQ(shown.captions(),
            (std::vector<std::string>{"How to play", "Send the game\nto a friend", ""}));

  // A second load starts again from the keys: nothing is looked up from a translated text.
  catalogue.load(builtInCatalogue);
  EXPECT_EQ(shown.menu(), translated);
  EXPECT_EQ(shown.captions()[0], "How to play");

  catalogue.reset();
  EXPECT_EQ(shown.menu(), kKeys);
  EXPECT_EQ(shown.captions(), kCaptionKeys);
}

TEST(MenuTranslationWin, ACatalogueDestroyedAfterItsWindowTouchesNothing) {
  TranslatedWindow shown;
  auto catalogue = std::make_unique<TextCatalogue>();
  catalogue->attachWindow(shown.window);
  catalogue->setButtonBar(shown.buttons.get());
  catalogue->load(builtInCatalogue);
  DestroyWindow(shown.window);
  shown.window = nullptr;
  ASSERT_FALSE(
      IsWindow(static_cast<HWND>(static_cast<CaptionButton*>(shown.buttons->first())->child())));

  catalogue.reset();
  // The buttons keep the texts they had; nothing was written back into them.
  SceneObject* first = shown.buttons->first();
  EXPECT_STREQ(static_cast<CaptionButton*>(first)->caption(), "How to play");
}

}  // namespace
