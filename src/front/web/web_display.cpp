// The page's canvas and events in the browser program.
#include "front/web/web_display.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "front/web/text_input.h"
#include "shell/shell_trace.h"
#include "sys/drawn/event_keys.h"
#include "sys/web/web_clock.h"

namespace {

// The JavaScript below is laid out by hand.
// clang-format off
// The page's canvas for drawing, with no transparency to blend; 0 when the page has none.
EM_JS(int, web_canvas_open, (int width, int height), {
  var canvas = Module["canvas"] || document.getElementById("canvas");
  if (!canvas || !canvas.getContext) return 0;
  var context = canvas.getContext("2d", {alpha: false});
  if (!context) return 0;
  canvas.width = width;
  canvas.height = height;
  Module["plimoCanvas"] = {canvas: canvas, context: context, image: null};
  return 1;
});

// Shows the pixels (r, g, b, a bytes) on the canvas. The page notes when it first showed a
// picture the game drew (the title), for its start-up figure, and tells whoever waits for it
// (what may load only after the title: the song, the offline copy).
EM_JS(void, web_canvas_show, (const void* pixels, int width, int height, int gameDrawn), {
  var shown = Module["plimoCanvas"];
  var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  shown.context.putImageData(new ImageData(bytes, width, height), 0, 0);
  if (gameDrawn && !Module["plimoFirstPicture"]) {
    Module["plimoFirstPicture"] = performance.now();
    window.dispatchEvent(new Event("plimo-first-picture"));
  }
});

// A point of the page (client coordinates) as a point of the canvas's picture.
EM_JS(void, web_canvas_point, (int clientX, int clientY, int* out), {
  var canvas = Module["plimoCanvas"].canvas;
  var rect = canvas.getBoundingClientRect();
  var x = rect.width > 0 ? (clientX - rect.left) * canvas.width / rect.width : -1;
  var y = rect.height > 0 ? (clientY - rect.top) * canvas.height / rect.height : -1;
  HEAP32[out >> 2] = Math.floor(x);
  HEAP32[(out >> 2) + 1] = Math.floor(y);
});

// Whether the point lies on the canvas.
EM_JS(int, web_canvas_covers, (int clientX, int clientY), {
  var rect = Module["plimoCanvas"].canvas.getBoundingClientRect();
  return clientX >= rect.left && clientX < rect.right && clientY >= rect.top &&
         clientY < rect.bottom ? 1 : 0;
});

// Full screen for the canvas's stage (the page's frame around it); the browser may refuse it,
// which web_full_screen_active then tells.
EM_JS(void, web_full_screen_enter, (), {
  var canvas = Module["plimoCanvas"].canvas;
  var stage = Module["plimoStage"] || canvas.parentNode || canvas;
  if (!stage.requestFullscreen) return;
  Module["plimoFullScreenPending"] = true;
  stage.requestFullscreen().catch(function(e) {
    err("plimo: full screen refused: " + e);
  }).finally(function() {
    Module["plimoFullScreenPending"] = false;
  });
});

EM_JS(void, web_full_screen_leave, (), {
  if (document.fullscreenElement && document.exitFullscreen)
    document.exitFullscreen().catch(function() {});
});

// Full screen now, or asked for and not yet answered.
EM_JS(int, web_full_screen_active, (), {
  return document.fullscreenElement || Module["plimoFullScreenPending"] ? 1 : 0;
});
// clang-format on

WebDisplay* display(void* user) {
  return static_cast<WebDisplay*>(user);
}

PageKey pageKeyOf(const EmscriptenKeyboardEvent& e) {
  PageKey key;
  key.key = e.key;
  key.shift = e.shiftKey;
  key.ctrl = e.ctrlKey;
  key.alt = e.altKey;
  key.meta = e.metaKey;
  return key;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  WebDisplay::PageEvent event;
  event.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? WebDisplay::PageEvent::KeyDown
                                                : WebDisplay::PageEvent::KeyUp;
  event.key = pageKeyOf(*e);
  display(user)->queue(event);
  return claimsKey(event.key);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebDisplay::PageEvent event;
  const bool onCanvas = web_canvas_covers(int(e->clientX), int(e->clientY)) != 0;
  // A press counts on the canvas only; moves and releases anywhere, so a drag can end outside.
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !onCanvas) return false;
  int point[2];
  web_canvas_point(int(e->clientX), int(e->clientY), point);
  event.x = point[0];
  event.y = point[1];
  event.button = e->button == 0 ? 1 : e->button == 2 ? 2 : 0;
  event.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebDisplay::PageEvent::PointerDown
               : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebDisplay::PageEvent::PointerUp
                                                  : WebDisplay::PageEvent::PointerMove;
  display(user)->queue(event);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* user) {
  WebDisplay::PageEvent event;
  event.kind = WebDisplay::PageEvent::Wheel;
  int point[2];
  web_canvas_point(int(e->mouse.clientX), int(e->mouse.clientY), point);
  event.x = point[0];
  event.y = point[1];
  // Three lines a notch, as the desktop scrolls.
  event.lines = e->deltaY > 0 ? 3 : e->deltaY < 0 ? -3 : 0;
  if (event.lines) display(user)->queue(event);
  return true;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* user) {
  WebDisplay::PageEvent event;
  event.kind =
      type == EMSCRIPTEN_EVENT_FOCUS ? WebDisplay::PageEvent::Focus : WebDisplay::PageEvent::Blur;
  display(user)->queue(event);
  return false;
}

}  // namespace

WebDisplay::WebDisplay(DrawnWindow& windowIn)
    : window(windowIn), keys(windowIn, sys::reportKey), pads(windowIn) {}

WebDisplay::~WebDisplay() {
  emscripten_html5_remove_all_event_listeners();
}

bool WebDisplay::open() {
  if (!web_canvas_open(DrawnWindow::kCanvasWidth, DrawnWindow::kCanvasHeight)) {
    std::fprintf(stderr, "plimo: the page has no canvas to draw into\n");
    return false;
  }
  pixels.assign(size_t(DrawnWindow::kCanvasWidth) * DrawnWindow::kCanvasHeight, 0);
  const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(page, this, true, onKey);
  emscripten_set_keyup_callback(page, this, true, onKey);
  emscripten_set_mousedown_callback(page, this, true, onMouse);
  emscripten_set_mouseup_callback(page, this, true, onMouse);
  emscripten_set_mousemove_callback(page, this, true, onMouse);
  emscripten_set_wheel_callback("#canvas", this, true, onWheel);
  emscripten_set_focus_callback(page, this, true, onFocus);
  emscripten_set_blur_callback(page, this, true, onFocus);
  // The right button is the game's: no menu of the browser over the canvas.
  // clang-format off
  EM_ASM({
    Module["plimoCanvas"].canvas.addEventListener("contextmenu", function(e) {
      e.preventDefault();
    });
  });
  // clang-format on
  return true;
}

void WebDisplay::pumpEvents() {
  // The browser's events come while the main loop waits; a pass that has not waited for a while
  // (the game late frame after frame) waits a moment, so the page stays responsive.
  sys::webYieldWhenBusy();
  // Handling an event may open nothing that waits (dialogs open in the main loop's own steps),
  // so the list does not change while it is read; events of the next wait go to a fresh one.
  std::vector<PageEvent> taken;
  taken.swap(events);
  for (const PageEvent& event : taken) handle(event);
  pads.poll();
}

void WebDisplay::handle(const PageEvent& event) {
  switch (event.kind) {
    case PageEvent::KeyDown:
    case PageEvent::KeyUp: {
      const bool down = event.kind == PageEvent::KeyDown;
      keys.key(down, virtualKeyOf(event.key), shellKeyOf(event.key), event.key.key == "Alt");
      if (down) {
        const std::string text = typedTextOf(event.key);
        if (!text.empty()) window.typed(text);
      }
      break;
    }
    case PageEvent::PointerMove:
      window.pointerMoved(event.x, event.y);
      break;
    case PageEvent::PointerDown:
    case PageEvent::PointerUp:
      if (event.button)
        window.pointerButton(event.button, event.kind == PageEvent::PointerDown, event.x, event.y);
      break;
    case PageEvent::Wheel:
      window.wheel(event.lines, event.x, event.y);
      break;
    case PageEvent::Focus:
      sys::reportWindowInFront(true);
      break;
    case PageEvent::Blur:
      sys::reportWindowInFront(false);
      sys::releaseAllKeys();
      break;
    case PageEvent::ShellKeyPress:
      window.key(event.shellKey);
      break;
    case PageEvent::Typed:
      window.typed(event.text);
      break;
  }
}

void WebDisplay::typingFieldChanged(const TypingField* field) {
  showTypingField(field);
}

void WebDisplay::followFullScreenWish() {
  const bool active = web_full_screen_active() != 0;
  bool changed = false;
  if (window.fullScreenWanted() != fullScreen) {
    fullScreen = window.fullScreenWanted();
    if (fullScreen)
      web_full_screen_enter();
    else
      web_full_screen_leave();
    changed = true;
  } else if (fullScreen && !active) {
    // Left through the browser (Escape), or refused: the window follows.
    window.leaveFullScreen();
    fullScreen = false;
    changed = true;
  }
  if (changed)
    shellTrace(std::string("{\"event\":\"fullscreen\",\"on\":") + (fullScreen ? "true" : "false") +
               "}");
}

void WebDisplay::present() {
  // A frame that took long (the first ones, compiled by the browser as they first run) and its
  // picture go to the browser as two tasks.
  sys::webYieldWhenBusy();
  followFullScreenWish();
  const RgbCanvas& canvas = window.compose();
  // 0xAARRGGBB words as the page wants them: bytes r, g, b, a (the words lie little-endian).
  const Rgb* from = canvas.pixels();
  const size_t count = pixels.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = from[i];
    pixels[i] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
  }
  web_canvas_show(pixels.data(), canvas.width(), canvas.height(), window.pictureDrawn() ? 1 : 0);
  if (!presentedOnce) {
    presentedOnce = true;
    shellTrace("{\"event\":\"first-present\"}");
  }
}
