// The meaning of the page's key events.
#include "front/web/page_keys.h"

#include <cstring>

#include "shell/command_keys.h"
#include "sys/key_state.h"

namespace {

struct Named {
  const char* name;
  ShellKey key;
};

const Named kNamedKeys[] = {
    {"Tab", ShellKey::Tab},
    {"Enter", ShellKey::Enter},
    {"Escape", ShellKey::Escape},
    {" ", ShellKey::Space},
    {"ArrowLeft", ShellKey::Left},
    {"ArrowRight", ShellKey::Right},
    {"ArrowUp", ShellKey::Up},
    {"ArrowDown", ShellKey::Down},
    {"Home", ShellKey::Home},
    {"End", ShellKey::End},
    {"PageUp", ShellKey::PageUp},
    {"PageDown", ShellKey::PageDown},
    {"Backspace", ShellKey::Backspace},
    {"Delete", ShellKey::Delete},
};

// The one Unicode character the UTF-8 text holds; -1 when it is not exactly one.
long singleCharacter(const std::string& utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.c_str());
  if (utf8.size() == 1 && p[0] < 0x80) return p[0];
  if (utf8.size() == 2 && (p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80)
    return long(p[0] & 0x1F) << 6 | long(p[1] & 0x3F);
  if (utf8.size() == 3 && (p[0] & 0xF0) == 0xE0) return 0x800;    // beyond Latin-1
  if (utf8.size() == 4 && (p[0] & 0xF8) == 0xF0) return 0x10000;  // beyond Latin-1
  return -1;
}

}  // namespace

int virtualKeyOf(const PageKey& key) {
  const std::string& k = key.key;
  if (k == "ArrowLeft") return sys::kKeyLeft;
  if (k == "ArrowRight") return sys::kKeyRight;
  if (k == "ArrowUp") return sys::kKeyUp;
  if (k == "ArrowDown") return sys::kKeyDown;
  if (k == " ") return sys::kKeySpace;
  if (k == "Enter") return sys::kKeyReturn;
  if (k == "F1") return sys::kKeyF1;
  return 0;
}

ShellKeyEvent shellKeyOf(const PageKey& key) {
  ShellKeyEvent event;
  event.shift = key.shift;
  event.ctrl = key.ctrl;
  event.alt = key.alt;
  const std::string& k = key.key;
  if (k.size() == 1 && ((k[0] >= 'a' && k[0] <= 'z') || (k[0] >= 'A' && k[0] <= 'Z'))) {
    event.key = ShellKey::Letter;
    event.letter = char(k[0] >= 'a' ? k[0] - 'a' + 'A' : k[0]);
    return event;
  }
  if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F' && k[1] >= '1' && k[1] <= '9') {
    const int number = k.size() == 2 ? k[1] - '0' : (k[1] - '0') * 10 + (k[2] - '0');
    if (number >= 1 && number <= 12) event.key = ShellKey(int(ShellKey::F1) + number - 1);
    return event;
  }
  for (const Named& named : kNamedKeys) {
    if (k == named.name) {
      event.key = named.key;
      break;
    }
  }
  return event;
}

std::string typedTextOf(const PageKey& key) {
  if (key.meta || key.ctrl != key.alt) return "";
  const long c = singleCharacter(key.key);
  if (c < 0x20 || c == 0x7F || c > 0xFF) return "";
  return std::string(1, char(c));
}

bool claimsKey(const PageKey& key) {
  if (virtualKeyOf(key) != 0 || !typedTextOf(key).empty()) return true;
  const ShellKeyEvent event = shellKeyOf(key);
  switch (event.key) {
    case ShellKey::None:
      return key.key == "Alt";
    case ShellKey::Letter:
      // Ctrl or Alt with a letter: only the shell's own shortcuts; the browser keeps the rest.
      return commandForKey(event) != 0;
    case ShellKey::F5:
    case ShellKey::F6:
    case ShellKey::F7:
    case ShellKey::F8:
    case ShellKey::F9:
    case ShellKey::F12:
      return commandForKey(event) != 0;
    default:
      return true;
  }
}
