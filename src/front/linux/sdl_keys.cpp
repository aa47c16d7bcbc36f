// The meaning of SDL's key and text events.
#include "front/linux/sdl_keys.h"

#include "sys/key_state.h"

// Turns SDL's key presses and typed text into what the game and the shell take. One key press can
// have a meaning in both key functions, as Return and the arrows do, while typed text goes through
// latin1Of alone. The functions share no state, so their order does not matter.
int virtualKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return sys::kKeyLeft;
    case SDLK_RIGHT:
      return sys::kKeyRight;
    case SDLK_UP:
      return sys::kKeyUp;
    case SDLK_DOWN:
      return sys::kKeyDown;
    case SDLK_SPACE:
      return sys::kKeySpace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return sys::kKeyReturn;
    case SDLK_F1:
      return sys::kKeyF1;
    default:
      return 0;
  }
}

ShellKeyEvent shellKeyOf(const SDL_Keysym& sym) {
  ShellKeyEvent event;
  event.shift = (sym.mod & KMOD_SHIFT) != 0;
  event.ctrl = (sym.mod & KMOD_CTRL) != 0;
  event.alt = (sym.mod & KMOD_ALT) != 0;
  const SDL_Keycode key = sym.sym;
  if (key >= SDLK_a && key <= SDLK_z) {
    event.key = ShellKey::Letter;
    event.letter = char('A' + (key - SDLK_a));
    return event;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    // Holds only while F1 to F12 stand in a row in both enumerations: F5 is four past SDLK_F1 and
    // so four past ShellKey::F1.
    event.key = ShellKey(int(ShellKey::F1) + (key - SDLK_F1));
    return event;
  }
  switch (key) {
    case SDLK_TAB:
      event.key = ShellKey::Tab;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      event.key = ShellKey::Enter;
      break;
    case SDLK_ESCAPE:
      event.key = ShellKey::Escape;
      break;
    case SDLK_SPACE:
      event.key = ShellKey::Space;
      break;
    case SDLK_LEFT:
      event.key = ShellKey::Left;
      break;
    case SDLK_RIGHT:
      event.key = ShellKey::Right;
      break;
    case SDLK_UP:
      event.key = ShellKey::Up;
      break;
    case SDLK_DOWN:
      event.key = ShellKey::Down;
      break;
    case SDLK_HOME:
      event.key = ShellKey::Home;
      break;
    case SDLK_END:
      event.key = ShellKey::End;
      break;
    case SDLK_PAGEUP:
      event.key = ShellKey::PageUp;
      break;
    case SDLK_PAGEDOWN:
      event.key = ShellKey::PageDown;
      break;
    case SDLK_BACKSPACE:
      event.key = ShellKey::Backspace;
      break;
    case SDLK_DELETE:
      event.key = ShellKey::Delete;
      break;
    default:
      break;
  }
  return event;
}

// The game's font and the registration speak Latin-1.
std::string latin1Of(const char* utf8) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
    if (*p < 0x80) {
      out += char(*p++);
    } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      // The bytes C3 A9 (é) give 3 << 6 | 0x29 = 0xE9. At the end of the text p[1] is the
      // terminating zero, which fails the test above, so the step of two cannot pass it.
      const unsigned code = unsigned(*p & 0x1F) << 6 | unsigned(p[1] & 0x3F);
      if (code <= 0xFF) out += char(code);
      p += 2;
    } else {
      // A longer sequence is dropped whole with its continuation bytes: E2 82 AC (€) leaves
      // nothing behind. The terminating zero is no continuation byte and stops the skipping.
      ++p;
      while ((*p & 0xC0) == 0x80) ++p;
    }
  }
  return out;
}
