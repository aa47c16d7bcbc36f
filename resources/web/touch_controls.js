// The page's touch controls (index.html, #touch): a direction pad, Fire (Space), Go (Enter: the
// title's, the interlude's and the dialogs'), a smaller New game (F1) and full screen, as elements
// over the stage's margins. They show where the primary pointer is coarse, or at the first touch.
// This script runs in the page's head, before anything is drawn: where the controls show from
// the start, the page is laid out for them (the class "touch" on the root) from its first paint,
// and nothing moves when they appear. Their sizes follow the screen's short side (page.css).
//
// Every finger is followed by its pointerId; at each pointer event the keys held are rebuilt from
// all the fingers still down and handed to the module whole (Module._plimo_touch_keys), which
// routes them as the keyboard's keys: the game reads the very key bits the keyboard sets, so a
// game played by touch records and replays as any other. A finger the browser stops reporting
// (pointercancel, the page hidden, the window's focus lost) leaves no key held.
(function() {
  "use strict";
  var query = new URLSearchParams(location.search);
  // A recorded game plays by itself, and a page without its game has nothing to touch.
  var usable = !query.has("headless") && !query.has("replay");
  var root = document.documentElement;
  // Bits of the held-key mask the module takes (the order of the frame's key sample).
  var LEFT = 1, RIGHT = 2, UP = 4, DOWN = 8;
  var KEYS = {"fire": 16, "go-on": 32, "new-game": 64};
  var DIRECTIONS = {left: LEFT, right: RIGHT, up: UP, down: DOWN};
  // The pad's bands, clockwise from the right in degrees (y grows downwards): the four
  // directions take 60 degrees each, the diagonals between them 30.
  var BANDS = [[30, RIGHT], [60, RIGHT | DOWN], [120, DOWN], [150, DOWN | LEFT], [210, LEFT],
               [240, LEFT | UP], [300, UP], [330, UP | RIGHT], [360, RIGHT]];
  // The middle of the pad, where a resting thumb holds no direction, as a share of its size.
  var DEAD_ZONE = 0.16;

  var fingers = new Map();  // pointerId -> {control, x, y}
  var controls = [], arrows = [], pad = null, reported = 0;

  function module() {
    return window.plimo && window.plimo.started ? window.Module : null;
  }

  var touch = window.plimoTouch = {
    shown: false,
    // The room the controls take beside the canvas (landscape: at both sides, the full
    // height; portrait: a band under it), which page.js keeps free of the canvas.
    room: function(width, height) {
      var pad = document.getElementById("pad");
      var gap = pad.offsetLeft, fire = document.getElementById("fire").offsetWidth;
      var go = document.getElementById("go-on").offsetWidth;
      var small = document.getElementById("new-game").offsetWidth;
      if (width > height) {
        return {landscape: true, left: pad.offsetWidth + 2 * gap, bottom: 0,
                right: Math.max(gap + 0.55 * fire + go, gap + fire, small + gap) + gap};
      }
      return {landscape: false, left: 0, right: 0, bottom: pad.offsetWidth + small + 3 * gap};
    },
    // What tests read: the keys the fingers hold, and how soon after their touch the frames
    // read the keys (ms).
    held: function() { return reported; },
    delays: function() { return (window.Module && window.Module.plimoTouchDelays) || []; }
  };

  function show() {
    if (touch.shown || !usable) return;
    touch.shown = true;
    root.classList.add("touch");
    if (window.plimo && window.plimo.layout) window.plimo.layout();
  }

  // The directions a finger on the pad holds, by the band its angle from the pad's middle falls in.
  function padKeys(finger) {
    var box = pad.getBoundingClientRect();
    var dx = finger.x - (box.left + box.width / 2), dy = finger.y - (box.top + box.height / 2);
    if (Math.hypot(dx, dy) < DEAD_ZONE * box.width) return 0;
    var angle = (Math.atan2(dy, dx) * 180 / Math.PI + 360) % 360;
    for (var i = 0; i < BANDS.length; ++i) if (angle < BANDS[i][0]) return BANDS[i][1];
    return RIGHT;
  }

  function heldKeys() {
    var mask = 0;
    fingers.forEach(function(finger) {
      mask |= finger.control === pad ? padKeys(finger) : KEYS[finger.control.dataset.key] || 0;
    });
    return mask;
  }

  // Rebuilds the held keys from every finger down and shows them pressed.
  function report(when) {
    var mask = heldKeys();
    var held = new Set();
    fingers.forEach(function(finger) { held.add(finger.control); });
    controls.forEach(function(control) {
      control.classList.toggle("pressed", control !== pad && held.has(control));
    });
    arrows.forEach(function(arrow) {
      arrow.classList.toggle("pressed", (mask & DIRECTIONS[arrow.dataset.direction]) !== 0);
    });
    reported = mask;
    var game = module();
    if (game && game._plimo_touch_keys) game._plimo_touch_keys(mask, when);
  }

  function down(event) {
    var control = event.currentTarget;
    // No focus moves, no mouse events follow, nothing is selected.
    event.preventDefault();
    // The game hears its keys only while its canvas has the focus (or the hidden input of a
    // dialog's field does): a tap on the page's text below may have taken it away.
    var canvas = document.getElementById("canvas");
    var active = document.activeElement;
    if (active !== canvas && !(active && active.id === "typing-field")) {
      canvas.focus({preventScroll: true});
    }
    fingers.set(event.pointerId, {control: control, x: event.clientX, y: event.clientY});
    try {
      control.setPointerCapture(event.pointerId);
    } catch (e) {
      // A pointer the browser no longer knows: its up comes no more either.
      fingers.delete(event.pointerId);
    }
    report(event.timeStamp);
  }

  function move(event) {
    var finger = fingers.get(event.pointerId);
    if (!finger) return;
    finger.x = event.clientX;
    finger.y = event.clientY;
    if (finger.control === pad) report(event.timeStamp);
  }

  function up(event) {
    var finger = fingers.get(event.pointerId);
    if (!finger) return;
    fingers.delete(event.pointerId);
    report(event.timeStamp);
    var game = module();
    if (event.type === "pointerup" && finger.control.id === "full-screen" && game &&
        game._plimo_touch_full_screen) {
      game._plimo_touch_full_screen();
    }
  }

  function letAllGo() {
    if (!fingers.size) return;
    fingers.clear();
    report(performance.now());
  }

  function wire() {
    pad = document.getElementById("pad");
    controls = Array.prototype.slice.call(document.querySelectorAll("#touch .control"));
    arrows = Array.prototype.slice.call(pad.querySelectorAll(".arrow"));
    controls.forEach(function(control) {
      control.addEventListener("pointerdown", down);
      control.addEventListener("pointermove", move);
      control.addEventListener("pointerup", up);
      control.addEventListener("pointercancel", up);
      control.addEventListener("lostpointercapture", up);
      // A touch that starts on a control makes no mouse events, click or zoom of its own.
      control.addEventListener("touchstart", function(event) { event.preventDefault(); },
                               {passive: false});
    });
    document.getElementById("stage").addEventListener("contextmenu", function(event) {
      event.preventDefault();
    });
    // The controls hide while a pad is in use (the body's class "pad-in-use", page.css): a hidden
    // control hears no more of the fingers on it, so they let go of their keys now.
    new MutationObserver(function() {
      if (document.body.classList.contains("pad-in-use")) letAllGo();
    }).observe(document.body, {attributes: true, attributeFilter: ["class"]});
  }

  document.addEventListener("DOMContentLoaded", wire);
  document.addEventListener("visibilitychange", function() {
    if (document.hidden) letAllGo();
  });
  window.addEventListener("pagehide", letAllGo);
  window.addEventListener("blur", function(event) {
    if (event.target === window) letAllGo();
  });

  // A phone asks for landscape when the game goes full screen; where it cannot, nothing changes.
  document.addEventListener("fullscreenchange", function() {
    if (!touch.shown) return;
    try {
      if (document.fullscreenElement) {
        screen.orientation.lock("landscape").catch(function() {});
      } else {
        screen.orientation.unlock();
      }
    } catch (e) {
      // No orientation to lock here.
    }
  });

  window.addEventListener("pointerdown", function(event) {
    if (event.pointerType === "touch") show();
  }, true);
  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) show();
})();
