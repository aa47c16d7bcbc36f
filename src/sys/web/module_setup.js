// Run by the module before the program starts (emscripten's pre-js): the program's own file and
// the shell's trace for the page.
Module["preRun"] = Module["preRun"] || [];

// The module's bytes as the program's file (/plimo.wasm), which the registration measures as the
// other programs measure their executable: the page read them itself (Module.wasmBinary). The
// file takes the page's bytes as they are (no copy of a megabyte at start-up); nothing writes it.
Module["preRun"].push(function() {
  if (Module["wasmBinary"]) {
    FS.createDataFile("/", "plimo.wasm", new Uint8Array(Module["wasmBinary"]), true, false, true);
  }
});

// A recorded game the page fetched to be watched (Module.plimoReplay, bytes), as the file its
// arguments name (--replay /replay.plrp).
Module["preRun"].push(function() {
  if (Module["plimoReplay"]) FS.writeFile("/replay.plrp", Module["plimoReplay"]);
});

// A page that gives Module.plimoTrace an array gets every line the drawn shell traces (tests and
// automation read it, as PLIMO_SHELL_TRACE's file elsewhere), parsed, pushed onto it.
Module["preRun"].push(function() {
  var trace = Module["plimoTrace"];
  if (!Array.isArray(trace)) return;
  var line = [];
  FS.createDevice("/dev", "plimo-trace", null, function(byte) {
    if (byte === null) return;
    if (byte !== 10) {
      line.push(byte);
      return;
    }
    var text = String.fromCharCode.apply(null, line);
    line = [];
    try {
      trace.push(JSON.parse(text));
    } catch (e) {
      trace.push({event: "unreadable", text: text});
    }
  });
  ENV["PLIMO_SHELL_TRACE"] = "/dev/plimo-trace";
});
