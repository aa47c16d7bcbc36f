// The browser program's page (index.html): loads the module with its progress, fits the canvas
// to the window, fetches a recorded game to watch, and offers tests window.plimo.
(function() {
  "use strict";
  var query = new URLSearchParams(location.search);
  var canvas = document.getElementById("canvas");
  var stage = document.getElementById("stage");
  var progress = document.getElementById("progress");
  var status = document.getElementById("status");
  // What tests, benchmarks and curious players can read of the page.
  var page = window.plimo = {trace: query.has("trace") ? [] : null, headless: query.has("headless"),
                             started: false, ended: false, error: null, replay: null};
  var replayId = query.get("replay");

  function fail(text) {
    page.error = text;
    document.documentElement.classList.remove("touch");
    document.getElementById("loading").hidden = true;
    var message = document.getElementById("message");
    message.textContent = text;
    message.hidden = false;
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("This browser cannot run the game: it has no WebAssembly. Any current browser can.");
    return;
  }
  if (!canvas.getContext || !canvas.getContext("2d", {alpha: false})) {
    fail("This browser cannot run the game: it cannot draw into a canvas.");
    return;
  }
  if (replayId !== null && !/^[1-9][0-9]{0,17}$/.test(replayId)) {
    fail("This address names no recorded game.");
    return;
  }

  function watching(text) {
    document.getElementById("watching-text").textContent = text;
    document.getElementById("watching").hidden = false;
    document.getElementById("keys").hidden = true;
  }

  // The canvas as large as its room allows with every pixel of the game a crisp square: a whole
  // number of the screen's pixels for each of the game's where that fills most of the room, and
  // otherwise (a phone between two whole sizes, a window too small for one) the largest size that
  // fits, still drawn without smoothing: on a screen of several pixels to the CSS pixel the
  // squares then differ by a screen pixel at most. On a touch screen the controls keep their room
  // beside the canvas (landscape) or under it (portrait) and never cover it.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var full = document.fullscreenElement === stage;
    var touch = window.plimoTouch && window.plimoTouch.shown;
    var viewWidth = window.innerWidth, viewHeight = window.innerHeight;
    var room = touch ? window.plimoTouch.room(viewWidth, viewHeight) : null;
    var width, height;
    if (room) {
      width = viewWidth - room.left - room.right;
      height = viewHeight - room.bottom - (room.landscape || full ? 0 : stage.offsetTop);
    } else if (full) {
      width = viewWidth;
      height = viewHeight;
    } else {
      width = viewWidth - 24;
      height = viewHeight - 110;
    }
    var fits = Math.min(width * ratio / canvas.width, height * ratio / canvas.height);
    var whole = Math.floor(fits);
    var scale = whole >= 1 && (whole >= 0.75 * fits || ratio < 2) ? whole : fits;
    var shownWidth = canvas.width * scale / ratio, shownHeight = canvas.height * scale / ratio;
    canvas.style.width = shownWidth + "px";
    canvas.style.height = shownHeight + "px";
    // On a touch screen the stage's size is the style sheet's; the canvas takes its place in it.
    canvas.style.left = room ? room.left + (width - shownWidth) / 2 + "px" : "";
    canvas.style.top = room && room.landscape ? (viewHeight - shownHeight) / 2 + "px" : "";
  }
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  page.layout = fit;
  fit();

  var Module = window.Module = {
    canvas: canvas,
    plimoStage: stage,
    plimoTrace: page.trace,
    noInitialRun: page.headless,
    arguments: replayId !== null ? ["--replay", "/replay.plrp"] : [],
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onAbort: function(what) { fail("The game stopped: " + what); },
    onRuntimeInitialized: function() {
      document.getElementById("loading").hidden = true;
      page.started = true;
      canvas.focus();
    },
    onPlimoReplayEnded: function(summary) {
      page.replay = summary;
      if (summary.error) fail("This recorded game cannot be played here: " + summary.error + ".");
      else watching("The recorded game has ended with a score of " + summary.score + ".");
    },
    onPlimoEnded: function(code) {
      page.ended = true;
      if (page.replay) return;
      fail(code === 0 ? "The game has ended. Reload the page to play again."
                      : "The game could not start (see the browser's console).");
    }
  };

  // The module's functions are called directly: emscripten's ccall would wait for the main
  // loop's current wait to end, which it never does.
  function text(address) { return Module.UTF8ToString(address); }
  // A key run of the headless runner in this module (see ?headless): the summary, every frame's
  // trace line, and the last picture as PNG bytes (base64).
  page.runKeys = function(script, frames) {
    var size = Module.lengthBytesUTF8(script) + 1;
    var address = Module._malloc(size);
    Module.stringToUTF8(script, address, size);
    var result = JSON.parse(text(Module._plimo_run_keys(address, frames)));
    Module._free(address);
    if (result.pictureBytes) {
      var png = Module.HEAPU8.subarray(result.picture, result.picture + result.pictureBytes);
      var bytes = "";
      for (var i = 0; i < png.length; ++i) bytes += String.fromCharCode(png[i]);
      result.png = btoa(bytes);
    }
    return result;
  };
  // A replay (base64) played unseen in this module (see ?headless): the runner's --replay summary.
  page.replaySummary = function(base64) {
    var bytes = atob(base64);
    var address = Module._malloc(bytes.length || 1);
    for (var i = 0; i < bytes.length; ++i) Module.HEAPU8[address + i] = bytes.charCodeAt(i);
    var result = JSON.parse(text(Module._plimo_replay_summary(address, bytes.length)));
    Module._free(address);
    return result;
  };
  // The running game as the headless runner traces a frame (scene, counters, sprites).
  page.state = function() { return JSON.parse(text(Module._plimo_game_state())); };
  page.frameTimes = function() { return Module.plimoFrameTimes || []; };
  // When the first picture the game drew (the title) was shown, in ms since the navigation.
  page.firstPicture = function() { return Module.plimoFirstPicture || 0; };
  // The page's sound: its audio context's state ("none" until the player's first gesture makes
  // it), effects started, the level on its output, the song.
  // The touch controls (touch_controls.js): whether they show, the keys the fingers hold, how
  // soon the frames read them; and the game keys the module's key state holds now, from every
  // source (bits 1 Left, 2 Right, 4 Up, 8 Down, 16 Space, 32 Enter, 64 F1).
  page.touch = {
    shown: function() { return !!(window.plimoTouch && window.plimoTouch.shown); },
    held: function() { return window.plimoTouch ? window.plimoTouch.held() : 0; },
    delays: function() { return window.plimoTouch ? window.plimoTouch.delays() : []; }
  };
  page.heldKeys = function() { return Module._plimo_held_keys ? Module._plimo_held_keys() : 0; };
  page.audio = function() {
    var audio = Module.plimoAudio;
    return audio ? {state: audio.context ? audio.context.state : "none",
                    effectsStarted: audio.effectsStarted, level: audio.level(),
                    songPlaying: !!audio.song.source, songLoaded: !!audio.song.buffer} : null;
  };

  // The module with its progress: counted against its size as built (the server may send it
  // compressed, so the transfer's own length says less).
  var expected = Number(document.body.dataset.wasmBytes) || 0;
  // Nothing is fetched before the page's first paint has reached the screen (or a moment has
  // passed, in a tab that is not shown): what a phone shows first, the heading, the controls and
  // the help under them, does not wait behind the module.
  var painted = new Promise(function(resolve) {
    var types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
    if (types && types.indexOf("paint") >= 0) {
      new PerformanceObserver(function(list, observer) {
        if (!list.getEntriesByName("first-contentful-paint").length) return;
        observer.disconnect();
        resolve();
      }).observe({type: "paint", buffered: true});
    } else {
      requestAnimationFrame(function() { setTimeout(resolve, 0); });
    }
    setTimeout(resolve, 1000);
  });
  // A recorded game is fetched first: one that cannot be had leaves nothing to load the game for.
  var replayFetched = replayId === null ? painted : painted.then(function() {
    return fetch("../replay/" + replayId, {credentials: "same-origin"});
  }).then(function(response) {
    if (!response.ok) {
      var problem = new Error("HTTP " + response.status);
      problem.pageText = response.status === 404 ? "There is no recorded game " + replayId + "."
                       : "The recorded game could not be loaded: HTTP " + response.status + ".";
      throw problem;
    }
    return response.arrayBuffer();
  }).then(function(bytes) {
    Module.plimoReplay = new Uint8Array(bytes);
    watching("A recorded game: registration " + replayId + ".");
  });
  // The module: compiled while it streams in, and read alongside for the progress bar and the
  // program's file (its bytes, which the registration measures). The loader starts meanwhile and
  // takes the module when it is ready.
  var moduleResponse = replayFetched.then(function() {
    return fetch("plimo.wasm", {credentials: "same-origin"});
  }).then(function(response) {
    if (!response.ok) throw new Error("HTTP " + response.status);
    return response;
  });
  var moduleBytes = moduleResponse.then(function(response) {
    var copy = response.clone();
    if (!copy.body || !expected) return copy.arrayBuffer();
    var reader = copy.body.getReader();
    var parts = [], received = 0;
    function read() {
      return reader.read().then(function(step) {
        if (step.done) {
          var bytes = new Uint8Array(received), at = 0;
          parts.forEach(function(part) { bytes.set(part, at); at += part.length; });
          return bytes.buffer;
        }
        parts.push(step.value);
        received += step.value.length;
        progress.value = Math.min(1, received / expected);
        return read();
      });
    }
    return read();
  });
  var moduleRead = false;
  moduleBytes.then(function() {
    moduleRead = true;
    progress.value = 1;
    status.textContent = "Starting…";
  }, function() {});
  Module.instantiateWasm = function(imports, receive) {
    moduleResponse.then(function(response) {
      // A module still coming in is compiled as it comes; one that is here already is compiled
      // from its bytes, which leaves more of the work to the browser's other threads.
      var compiled = !moduleRead && typeof WebAssembly.instantiateStreaming === "function" ?
          WebAssembly.instantiateStreaming(response, imports).catch(function() {
            return moduleBytes.then(function(bytes) {
              return WebAssembly.instantiate(bytes, imports);
            });
          }) :
          moduleBytes.then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
      return Promise.all([compiled, moduleBytes]);
    }).then(function(ready) {
      Module.wasmBinary = ready[1];
      receive(ready[0].instance, ready[0].module);
    }).catch(function(e) {
      fail(e.pageText || "The game could not be loaded: " + e.message);
    });
    return {};
  };
  replayFetched.then(function() {
    var script = document.createElement("script");
    script.src = "plimo.js";
    script.onerror = function() { fail("The game could not be loaded (plimo.js)."); };
    document.body.appendChild(script);
  }).catch(function(e) {
    fail(e.pageText || "The game could not be loaded: " + e.message);
  });
})();
