// The meaning of the page's key events.
#include "front/web/page_keys.h"

#include <cstring>

#include "shell/command_keys.h"
#include "sys/key_state.h"

namespace {

// Gives the DOM's key values their meaning for the game and the shell and turns the page's UTF-8
// into Latin-1. Key presses and whole texts share one UTF-8 decoder, which marks bad input with
// -1. claimsKey asks the other key functions first, so a key given a meaning there can change what
// the browser still gets.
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

// The character that starts at p in UTF-8 text ending at end, and p moved past it; -1 for a byte
// that starts none (p moved past that byte).
long nextCharacter(const unsigned char*& p, const unsigned char* end) {
  const unsigned char lead = *p++;
  int more = lead < 0x80             ? 0
             : (lead & 0xE0) == 0xC0 ? 1
             : (lead & 0xF0) == 0xE0 ? 2
             : (lead & 0xF8) == 0xF0 ? 3
                                     : -1;
  if (more < 0) return -1;
  // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for one, two or three bytes to
  // follow. E2 82 AC gives 2, then 0x82, then 0x20AC.
  long c = more == 0 ? lead : lead & (0x3F >> more);
  for (; more > 0; --more) {
    // The byte that breaks the sequence is not consumed, so the next call starts on it: C3 41
    // gives -1 and then A.
    if (p == end || (*p & 0xC0) != 0x80) return -1;
    c = c << 6 | (*p++ & 0x3F);
  }
  return c;
}

// The one Unicode character the UTF-8 text holds; -1 when it is not exactly one.
long singleCharacter(const std::string& utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  if (p == end) return -1;
  const long c = nextCharacter(p, end);
  // Text left over means more than one character, which is how names such as "Tab" or "F1" come to
  // type nothing.
  return p == end ? c : -1;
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
    // Both cases become the capital, so "c" and "C" are the same key and only the shift flag tells
    // them apart.
    event.letter = char(k[0] >= 'a' ? k[0] - 'a' + 'A' : k[0]);
    return event;
  }
  if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F' && k[1] >= '1' && k[1] <= '9') {
    // "F5" gives 5 and "F12" gives 1 * 10 + 2 = 12. A number past 12, as in "F13", leaves the key
    // unset.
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
  // Ctrl and Alt being equal lets through neither or both; just one of them makes a shortcut.
  if (key.meta || key.ctrl != key.alt) return "";
  const long c = singleCharacter(key.key);
  // The first test also catches the -1 of a named key, along with the control characters.
  if (c < 0x20 || c == 0x7F || c > 0xFF) return "";
  return std::string(1, char(c));
}

std::string latin1Of(const std::string& utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p != end) {
    const long c = nextCharacter(p, end);
    if (c >= 0 && c <= 0xFF) out += char(c);
  }
  return out;
}

bool claimsKey(const PageKey& key) {
  if (virtualKeyOf(key) != 0 || !typedTextOf(key).empty()) return true;
  const ShellKeyEvent event = shellKeyOf(key);
  switch (event.key) {
    case ShellKey::None:
      return key.key == "Alt";
    // A plain letter types and has returned above, so a letter gets here only with a modifier
    // held.
    case ShellKey::Letter:
      // Ctrl or Alt with a letter: only the shell's own shortcuts; the browser keeps the rest.
      return commandForKey(event) != 0;
    // Claimed only when the shell has a command for them as pressed; F1 has returned above, and
    // the function keys not listed here fall to the default and are claimed.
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
