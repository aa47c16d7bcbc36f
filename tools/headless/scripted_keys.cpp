// Scripted keys and the key-script format.
#include "scripted_keys.h"

#include <algorithm>
#include <sstream>

// Answers the game's key queries from the held flags and reads the scripts that set them. A script
// line becomes a KeyEvent by way of keyFromName, and parseKeyScript leaves the events sorted by
// frame; KeyScriptRun needs that order, since it stops at the first event past the current frame.
// Virtual keys not listed here read as up.
bool ScriptedKeys::downOrPressed(int virtualKey) {
  switch (virtualKey) {
    case sys::kKeyLeft:
      return isDown(Key::Left);
    case sys::kKeyRight:
      return isDown(Key::Right);
    case sys::kKeyUp:
      return isDown(Key::Up);
    case sys::kKeyDown:
      return isDown(Key::Down);
    case sys::kKeySpace:
      return isDown(Key::Space);
    case sys::kKeyReturn:
      return isDown(Key::Enter);
    case sys::kKeyF1:
      return isDown(Key::F1);
    default:
      return false;
  }
}

bool keyFromName(const std::string& name, Key& key) {
  static const struct {
    const char* name;
    Key key;
  } names[] = {{"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up}, {"down", Key::Down},
               {"space", Key::Space}, {"enter", Key::Enter}, {"f1", Key::F1}};
  for (const auto& n : names) {
    if (name == n.name) {
      key = n.key;
      return true;
    }
  }
  return false;
}

bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream fields(line);
    // Signed and wider than 32 bits, so that -5 or 4294967296 is read as it stands and refused by
    // the range check instead of wrapping to a valid frame.
    long long frame = -1;
    std::string keyName, state, extra;
    fields >> frame >> keyName >> state;
    KeyEvent event;
    // A fourth word, as in "10 left down now", lands in extra and refuses the line. Events of the
    // lines before it stay in the vector.
    if (!fields || frame < 0 || frame > 0xFFFFFFFFll || !keyFromName(keyName, event.key) ||
        (state != "down" && state != "up") || (fields >> extra)) {
      error =
          "line " + std::to_string(number) + ": expected 'FRAME KEY down|up', got '" + line + "'";
      return false;
    }
    event.frame = uint32_t(frame);
    event.down = state == "down";
    events.push_back(event);
  }
  // A script may list its lines in any order; within a frame they apply as written.
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
  return true;
}
