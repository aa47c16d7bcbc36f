// The button column: layout, the multi-line rule, caption limits, the click lookup and moving
// with the picture, over the in-memory push buttons.
#include <gtest/gtest.h>

#include <string>

#include "platform/button_bar.h"
#include "platform/caption_button.h"
#include "sys/null/memory_push_button.h"

namespace {

// Drives a ButtonBar from layout to click lookup against push buttons held in memory, so that
// position, text and wrapping can be read back as plain fields. The layout comes first, then the
// buttons are added, and createButtons gives them the child handles that the checks go through.
// One test leaves the layout out to show that the bar then refuses a button. The parent handle is
// a made-up value, used only for comparing and looking up.
sys::WindowHandle const kParent = reinterpret_cast<sys::WindowHandle>(0x7A7A);

// Call this only after createButtons, because the looked-up button is dereferenced without a
// check.
sys::MemoryPushButton& pushButton(CaptionButton* button) {
  return *sys::memoryPushButton(button->child());
}

TEST(ButtonBarTest, TheGameColumnFillsThePictureHeightWithItsSixButtons) {
  const struct {
    const char* caption;
    uint16_t command;
    int32_t height;
    int32_t top;
    bool multiLine;
  } rows[] = {
      {"[bgrp_gamerules]", 40002, 38, 2, false}, {"[bgrp_compoinfo]", 40030, 49, 40, true},
      {"[bgrp_reg]", 40007, 38, 89, false},      {"[bgrp_nimbariwww]", 40010, 38, 127, false},
      {"[bgrp_send]", 40031, 49, 165, true},     {"", 0, 105, 214, true},
  };
  ButtonBar bar;
  bar.setLayout(422, 2, 130);
  CaptionButton* buttons[6];
  for (int i = 0; i < 6; ++i) {
    buttons[i] = new CaptionButton(rows[i].caption, rows[i].command);
    // Heights stack without gaps from the layout's top: 2 + 38 = 40, then 40 + 49 = 89.
    bar.addButton(buttons[i], rows[i].height);
  }
  bar.createButtons(kParent);
  EXPECT_EQ(bar.width(), 132);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const sys::MemoryPushButton& b = pushButton(buttons[i]);
    EXPECT_EQ(b.parent, kParent);
    EXPECT_EQ(b.x, 422);
    EXPECT_EQ(b.y, rows[i].top);
    EXPECT_EQ(b.width, 130);
    EXPECT_EQ(b.height, rows[i].height);
    EXPECT_EQ(b.multiLine, rows[i].multiLine);
    EXPECT_EQ(bar.commandFor(buttons[i]->child()), rows[i].command);
  }
  EXPECT_EQ(rows[5].top + rows[5].height, 319);
  EXPECT_EQ(bar.commandFor(kParent), 0) << "a window that is no button";
  EXPECT_EQ(bar.commandFor(nullptr), 0);

  // Offsets count from the laid-out place, not from the last move: 422 + 110 = 532, and offset 0
  // gives 422 again.
  bar.moveAll(110, 80);
  EXPECT_EQ(pushButton(buttons[3]).x, 532);
  EXPECT_EQ(pushButton(buttons[3]).y, 207);
  bar.moveAll(0, 0);
  EXPECT_EQ(pushButton(buttons[3]).x, 422);
}

TEST(ButtonBarTest, ButtonsAddedBeforeTheLayoutAreNotTaken) {
  ButtonBar bar;
  // This button is on the stack and dies before the bar, so a pointer kept by the bar would
  // dangle.
  CaptionButton loose("[bgrp_reg]", 40007);
  bar.addButton(&loose, 38);
  EXPECT_EQ(bar.size(), 0);
  EXPECT_EQ(loose.refCount, 0);
}

TEST(ButtonBarTest, CaptionsOfFiftyCharactersOrMoreAreRefused) {
  ButtonBar bar;
  bar.setLayout(0, 0, 130);
  auto* button = new CaptionButton("short", 1);
  bar.addButton(button, 38);
  bar.createButtons(kParent);
  const std::string fits(49, 'x');
  button->setCaption(fits.c_str());
  EXPECT_EQ(pushButton(button).text, fits);
  button->setCaption(std::string(50, 'x').c_str());
  EXPECT_STREQ(button->caption(), "caption to long");
  EXPECT_EQ(pushButton(button).text, "caption to long");
}

TEST(ButtonBarTest, ALineFeedMakesALowButtonWrapAndEqualCommandsBothWork) {
  ButtonBar bar;
  bar.setLayout(0, 0, 130);
  auto* twoLines = new CaptionButton("one\ntwo", 40031);
  auto* twin = new CaptionButton("again", 40031);
  bar.addButton(twoLines, 38);
  bar.addButton(twin, 38);
  bar.createButtons(kParent);
  // Buttons 38 high otherwise stay on a single line, so the line feed alone causes this.
  EXPECT_TRUE(pushButton(twoLines).multiLine);
  EXPECT_FALSE(pushButton(twin).multiLine);
  EXPECT_EQ(bar.commandFor(twoLines->child()), 40031);
  EXPECT_EQ(bar.commandFor(twin->child()), 40031);
}

}  // namespace
