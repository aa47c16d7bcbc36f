// The caption keys, commands and heights of the button column. The heights decide which buttons
// wrap their text: the captions are still keys when the push buttons are made.
#include "app/button_column.h"

#include <cstdint>

#include "platform/button_bar.h"
#include "platform/caption_button.h"
#include "resource_ids.h"

namespace {

struct ShellButton {
  const char* captionKey;
  uint16_t command;
  int32_t height;
};

const ShellButton kShellButtons[] = {
    {"[bgrp_gamerules]", CMD_INFO_GAMERULES, 38},
    {"[bgrp_compoinfo]", CMD_INFO_COMPETITION, 49},
    {"[bgrp_reg]", CMD_REGISTER, 38},
    {"[bgrp_nimbariwww]", CMD_MAKER_WEB, 38},
    {"[bgrp_send]", CMD_SEND_GAME, 49},
    // A blank filler down to the bottom of the picture; clicking it does nothing.
    {"", 0, 105},
};

}  // namespace

void addShellButtons(ButtonBar& bar) {
  bar.setLayout(422, 2, 130);
  for (const ShellButton& b : kShellButtons)
    bar.addButton(new CaptionButton(b.captionKey, b.command), b.height);
}
