// Menu and caption translation over the in-memory menu and push buttons: what the menu and the
// buttons show after load, reset and a second load, and what a closing catalogue leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/button_bar.h"
#include "platform/caption_button.h"
#include "sys/null/memory_menu.h"
#include "sys/null/memory_push_button.h"
#include "text/built_in_catalogue.h"
#include "text/text_catalogue.h"

namespace {

// A window handle nothing else uses; the in-memory menus are attached to it.
sys::WindowHandle const kWindow = reinterpret_cast<sys::WindowHandle>(0x5150);

// The game's menu resource: keys in place of texts.
struct GameMenu {
  GameMenu() {
    sys::MemoryMenu& game = bar.addDropDown("[mnu_game]");
    game.addCommand("[mnu_game_new]", 40001);
    game.addCommand("[mnu_game_start]", 40028);
    game.addCommand("[mnu_game_quit]", 40024);
    sys::MemoryMenu& settings = bar.addDropDown("[mnu_settings]");
    settings.addCommand("[mnu_settings_mus_on]", 40032);
    settings.addCommand("[no_such_key]", 40099);
    sys::attachMemoryMenu(kWindow, &bar);
  }
  ~GameMenu() { sys::attachMemoryMenu(kWindow, nullptr); }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& top : bar.items) {
      out.push_back(top.text);
      for (const auto& item : top.subMenu->items) out.push_back(item.text);
    }
    return out;
  }
  sys::MemoryMenu bar;
};

struct Column {
  Column() {
    bar.setLayout(422, 2, 130);
    bar.addButton(new CaptionButton("[bgrp_gamerules]", 40002), 38);
    bar.addButton(new CaptionButton("[bgrp_send]", 40031), 49);
    bar.addButton(new CaptionButton("", 0), 105);
    bar.createButtons(kWindow);
  }
  // What each button shows, read from its push button.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (SceneObject* o = bar.first(); o; o = bar.next())
      out.push_back(sys::memoryPushButton(static_cast<CaptionButton*>(o)->child())->text);
    return out;
  }
  ButtonBar bar;
};

const std::vector<std::string> kMenuKeys = {
    "[mnu_game]",     "[mnu_game_new]",        "[mnu_game_start]", "[mnu_game_quit]",
    "[mnu_settings]", "[mnu_settings_mus_on]", "[no_such_key]"};
const std::vector<std::string> kButtonKeys = {"[bgrp_gamerules]", "[bgrp_send]", ""};

TEST(MenuTranslationTest, LoadTranslatesOnceAndResetBringsTheKeysBack) {
  GameMenu menu;
  Column column;
  TextCatalogue catalogue;
  catalogue.attachWindow(kWindow);
  catalogue.setButtonBar(&column.bar);
  catalogue.load(builtInCatalogue);
  const std::vector<std::string> translated = {
      "Game",     "New game (F1)", "Start game (space)",   "Quit (Alt+F4)",
      "Settings", "Music On",      "[translation missing]"};
  const std::vector<std::string> captions = {"How to play", "Send the game\nto a friend", ""};
  EXPECT_EQ(menu.texts(), translated);
  EXPECT_EQ(column.shown(), captions);
  EXPECT_EQ(menu.bar.redraws, 1);
  EXPECT_EQ(menu.bar.items[0].subMenu->items[1].id, 40028u) << "commands keep their ids";

  catalogue.load(builtInCatalogue);
  EXPECT_EQ(menu.texts(), translated) << "a second load translates from the keys again";
  EXPECT_EQ(column.shown(), captions);

  catalogue.reset();
  EXPECT_EQ(menu.texts(), kMenuKeys);
  EXPECT_EQ(column.shown(), kButtonKeys);
  EXPECT_EQ(menu.bar.items[0].subMenu->items[2].id, 40024u);
}

TEST(MenuTranslationTest, AttachingAfterLoadEmptiesTheCatalogue) {
  GameMenu menu;
  TextCatalogue catalogue;
  catalogue.load(builtInCatalogue);
  catalogue.attachWindow(kWindow);
  EXPECT_EQ(catalogue.entryCount(), 0u);
  EXPECT_EQ(std::string(catalogue.lookup("[ok]")), "[translation missing]");
}

TEST(MenuTranslationTest, AWindowWithoutMenuStillGetsItsButtonsTranslated) {
  Column column;
  TextCatalogue catalogue;
  catalogue.attachWindow(kWindow);
  catalogue.setButtonBar(&column.bar);
  catalogue.load(builtInCatalogue);
  EXPECT_EQ(catalogue.attachedMenu(), nullptr);
  EXPECT_EQ(column.shown()[0], "How to play");
}

TEST(MenuTranslationTest, ACatalogueGoingAfterTheWindowTouchesNeitherMenuNorButtons) {
  auto catalogue = std::make_unique<TextCatalogue>();
  {
    GameMenu menu;
    Column column;
    catalogue->attachWindow(kWindow);
    catalogue->setButtonBar(&column.bar);
    catalogue->load(builtInCatalogue);
  }
  // Menu and buttons are gone; under the sanitizers a write into either would be reported.
  catalogue.reset();
}

}  // namespace
