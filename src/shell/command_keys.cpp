// The table of command keys.
#include "shell/command_keys.h"

#include "resource_ids.h"

namespace {

struct CommandKey {
  uint16_t command;
  ShellKey key;
  char letter;
  bool ctrl;
  bool shift;
  bool alt;
  const char* label;
};

// Function keys for the information texts, Ctrl with a letter for the rest; the Game menu's keys
// are those its item texts already name.
const CommandKey kKeys[] = {
    {CMD_NEW_GAME, ShellKey::F1, 0, false, false, false, "F1"},
    {CMD_START_GAME, ShellKey::Space, 0, false, false, false, "Space"},
    {CMD_QUIT, ShellKey::F4, 0, false, false, true, "Alt+F4"},
    {CMD_QUIT, ShellKey::Letter, 'Q', true, false, false, "Ctrl+Q"},
    {CMD_INFO_GAMERULES, ShellKey::F2, 0, false, false, false, "F2"},
    {CMD_INFO_COMPETITION, ShellKey::F3, 0, false, false, false, "F3"},
    {CMD_INFO_MAKER, ShellKey::F4, 0, false, false, false, "F4"},
    {CMD_REGISTER, ShellKey::Letter, 'R', true, false, false, "Ctrl+R"},
    {CMD_SEND_GAME, ShellKey::Letter, 'S', true, false, false, "Ctrl+S"},
    {CMD_MAKER_WEB, ShellKey::Letter, 'W', true, false, false, "Ctrl+W"},
    {CMD_MUSIC_ON, ShellKey::Letter, 'M', true, false, false, "Ctrl+M"},
    {CMD_MUSIC_OFF, ShellKey::Letter, 'M', true, true, false, "Ctrl+Shift+M"},
    {CMD_SOUND_ON, ShellKey::Letter, 'E', true, false, false, "Ctrl+E"},
    {CMD_SOUND_OFF, ShellKey::Letter, 'E', true, true, false, "Ctrl+Shift+E"},
};

}  // namespace

uint16_t commandForKey(const ShellKeyEvent& event) {
  for (const CommandKey& k : kKeys) {
    // F1 and Space reach the game as its own keys; the table only labels them.
    if (k.command == CMD_NEW_GAME || k.command == CMD_START_GAME) continue;
    if (k.key == event.key && k.ctrl == event.ctrl && k.shift == event.shift &&
        k.alt == event.alt && (k.key != ShellKey::Letter || k.letter == event.letter))
      return k.command;
  }
  return 0;
}

const char* keyLabelOf(uint16_t command) {
  for (const CommandKey& k : kKeys)
    if (k.command == command) return k.label;
  return "";
}

bool isFullScreenKey(const ShellKeyEvent& event) {
  return (event.key == ShellKey::F11 && !event.ctrl && !event.alt) ||
         (event.key == ShellKey::Enter && event.alt);
}
