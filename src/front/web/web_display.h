// The browser program's window: the page's canvas showing the drawn window's canvas (scaled by the
// page's style with crisp pixels), the page's key, pointer and focus events for the game and the
// shell, and full screen through the Fullscreen API.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "front/web/page_keys.h"
#include "front/web/web_pads.h"
#include "shell/drawn_window.h"
#include "shell/key_routing.h"

class WebDisplay : public DrawnFront {
 public:
  explicit WebDisplay(DrawnWindow& window);
  ~WebDisplay() override;
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;

  // Takes the page's canvas and starts listening to the page; false (with the reason on the
  // console) when the page has no canvas to draw into.
  bool open();
  // Hands every event that came since to the drawn window and the key state, then the pads'
  // state. The browser's events arrive only while the program waits, so a pass that has not
  // waited for a while waits a moment here.
  void pumpEvents() override;
  // Follows the full-screen wish, then shows the composed canvas.
  void present() override;
  // Focuses the page's hidden text input for the field, or lets it go (text_input.h).
  void typingFieldChanged(const TypingField* field) override;

  // An event as the page's handlers receive it, kept until the next pump.
  struct PageEvent {
    enum Kind {
      KeyDown,
      KeyUp,
      PointerMove,
      PointerDown,
      PointerUp,
      Wheel,
      Focus,
      Blur,
      ShellKeyPress,  // a key for the shell alone: the page's own controls, the menu by touch
      Typed,          // text typed into the page's hidden text input
    };
    Kind kind = KeyDown;
    PageKey key;
    ShellKeyEvent shellKey;
    std::string text;      // Latin-1
    int32_t x = 0, y = 0;  // canvas position
    int32_t button = 0;    // 1 left, 2 right
    int32_t lines = 0;     // wheel: lines down
  };
  void queue(const PageEvent& event) { events.push_back(event); }
  DrawnWindow& drawnWindow() { return window; }

 private:
  void handle(const PageEvent& event);
  void followFullScreenWish();

  DrawnWindow& window;
  KeyRouting keys;
  WebPads pads;
  std::vector<PageEvent> events;
  std::vector<uint32_t> pixels;  // the canvas in the page's byte order (r, g, b, a)
  bool fullScreen = false;
  bool presentedOnce = false;
};
