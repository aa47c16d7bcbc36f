// The SDL window of the Linux program.
#include "app/display_sdl.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "shell/shell_trace.h"
#include "sys/key_state.h"
#include "sys/sdl/sdl_keys.h"

namespace {

// The game's keys by SDL key code; others reach only the shell.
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

// The shell's name of a key; None for keys the shell does not use.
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

// Typed text arrives as UTF-8; the game's font and the registration speak Latin-1, so characters
// beyond it are dropped.
std::string latin1Of(const char* utf8) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
    if (*p < 0x80) {
      out += char(*p++);
    } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      const unsigned code = unsigned(*p & 0x1F) << 6 | unsigned(p[1] & 0x3F);
      if (code <= 0xFF) out += char(code);
      p += 2;
    } else {
      ++p;
      while ((*p & 0xC0) == 0x80) ++p;
    }
  }
  return out;
}

// The largest whole factor up to 2 that leaves the window inside the usable desktop; 1 at least.
int32_t chooseScale() {
  SDL_Rect usable;
  int32_t scale = 2;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (DrawnWindow::kCanvasWidth * scale > usable.w ||
                         DrawnWindow::kCanvasHeight * scale > usable.h))
      --scale;
  }
  return scale;
}

}  // namespace

SdlDisplay::SdlDisplay(DrawnWindow& windowIn) : window(windowIn) {}

SdlDisplay::~SdlDisplay() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (sdlWindow) SDL_DestroyWindow(sdlWindow);
  // The video subsystem itself stays up until the process ends, which is right after: closing it
  // unloads the X libraries SDL opened, and the leak checker of the test build could then no
  // longer tell what they keep for the process from our own allocations.
}

bool SdlDisplay::open(const char* title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "plimo: no display: %s\n", SDL_GetError());
    return false;
  }
  scale_ = chooseScale();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  sdlWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               DrawnWindow::kCanvasWidth * scale_,
                               DrawnWindow::kCanvasHeight * scale_, SDL_WINDOW_RESIZABLE);
  if (!sdlWindow) {
    std::fprintf(stderr, "plimo: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  renderer = SDL_CreateRenderer(sdlWindow, -1, 0);
  if (!renderer) {
    std::fprintf(stderr, "plimo: cannot draw into the window: %s\n", SDL_GetError());
    return false;
  }
  // The canvas keeps its aspect in any window size and full screen, centred, in whole factors.
  SDL_RenderSetLogicalSize(renderer, DrawnWindow::kCanvasWidth, DrawnWindow::kCanvasHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              DrawnWindow::kCanvasWidth, DrawnWindow::kCanvasHeight);
  if (!texture) {
    std::fprintf(stderr, "plimo: cannot make the picture texture: %s\n", SDL_GetError());
    return false;
  }
  SDL_StartTextInput();
  return true;
}

void SdlDisplay::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        window.leaveFullScreen();
        window.quit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        // The game hears its keys only while no menu or dialog has them; letting go always
        // reaches it, so no key stays held.
        const bool toGame =
            window.gameHearsKeys() && !(event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT));
        if (const int key = virtualKeyOf(event.key.keysym.sym); key && (toGame || !down))
          sys::reportKey(key, down);
        const ShellKeyEvent shellKey = shellKeyOf(event.key.keysym);
        if (down && shellKey.key != ShellKey::None) {
          window.key(shellKey);
          altAlone = false;
        }
        // Alt pressed and let go on its own opens the menu, as in Windows.
        const SDL_Keycode sym = event.key.keysym.sym;
        if (sym == SDLK_LALT || sym == SDLK_RALT) {
          if (down) {
            altAlone = true;
          } else if (altAlone) {
            ShellKeyEvent alt;
            alt.key = ShellKey::Alt;
            window.key(alt);
            altAlone = false;
          }
        }
        break;
      }
      case SDL_TEXTINPUT:
        window.typed(latin1Of(event.text.text));
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(renderer, x, y, &lx, &ly);
        window.wheel(-event.wheel.y * 3, int32_t(lx), int32_t(ly));
        break;
      }
      case SDL_MOUSEMOTION:
        window.pointerMoved(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int32_t button = event.button.button == SDL_BUTTON_LEFT    ? 1
                               : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                         : 0;
        if (button)
          window.pointerButton(button, event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                               event.button.y);
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sys::reportWindowInFront(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          sys::reportWindowInFront(false);
          sys::releaseAllKeys();
        }
        break;
      default:
        break;
    }
  }
}

void SdlDisplay::followFullScreenWish() {
  if (window.fullScreenWanted() == fullScreen) return;
  fullScreen = window.fullScreenWanted();
  // The desktop's own mode: the canvas is scaled and centred in it, no mode is switched.
  SDL_SetWindowFullscreen(sdlWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  shellTrace(std::string("{\"event\":\"fullscreen\",\"on\":") + (fullScreen ? "true" : "false") +
             "}");
}

void SdlDisplay::present() {
  if (!renderer) return;
  followFullScreenWish();
  const RgbCanvas& canvas = window.compose();
  SDL_UpdateTexture(texture, nullptr, canvas.pixels(), int(canvas.width() * sizeof(Rgb)));
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  if (!presentedOnce) {
    presentedOnce = true;
    shellTrace("{\"event\":\"first-present\"}");
  }
}
