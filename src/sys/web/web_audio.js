// The page's sound, for the back ends of the sound output and the MIDI stream seams: one Web Audio
// context with a master bus, the effects as voices of decoded buffers with a gain per ear, and the
// song as audio rendered when the program was built, looped. Browsers let a page sound only after
// the player did something, and on phones only at the end of a touch (its start is no gesture they
// accept), so the context is made, or resumed, on the player's key, click or lifted finger, and
// those stay armed until it actually runs. Nothing is made before: making a context opens the
// device's audio output, which may take the main thread for a long moment at start-up. The
// effects' samples wait in plain arrays until then, and the song is fetched only once the title
// has been drawn and the context runs (it is heard no earlier).
// The master bus goes to the output through a limiter, as in the Linux program: effects over the
// song add up past full scale, where the output would clip.
mergeInto(LibraryManager.library, {
  $plimoAudio: {
    available: false,
    armed: false,
    context: null,
    master: null,
    output: null,
    analyser: null,
    sounds: [],
    voices: [],
    effectsStarted: 0,
    song: {url: "song.ogg", buffer: null, loading: false, failed: false, wanted: false,
           loopSeconds: 0, askedAt: 0, source: null},

    // Whether the browser has Web Audio; arms the gestures that make the context.
    open: function() {
      if (plimoAudio.armed) return plimoAudio.available;
      plimoAudio.armed = true;
      plimoAudio.available = !!(window.AudioContext || window.webkitAudioContext);
      if (!plimoAudio.available) return false;
      if (Module["plimoSongUrl"]) plimoAudio.song.url = Module["plimoSongUrl"];
      Module["plimoAudio"] = plimoAudio;
      var unlock = function() {
        var context = plimoAudio.start();
        if (context && context.state !== "running") context.resume().catch(function() {});
      };
      plimoAudio.disarm = function() {
        plimoAudio.gestures.forEach(function(type) {
          window.removeEventListener(type, unlock, true);
        });
      };
      plimoAudio.gestures.forEach(function(type) { window.addEventListener(type, unlock, true); });
      return true;
    },

    // What browsers take as the player's word to sound: a key, a click, a finger lifted.
    gestures: ["keydown", "mousedown", "pointerup", "touchend", "click"],
    disarm: function() {},

    // The context, made on the first gesture; null where it cannot be made.
    start: function() {
      if (plimoAudio.context) return plimoAudio.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      var context;
      try {
        context = new Context();
      } catch (e) {
        return null;
      }
      plimoAudio.context = context;
      plimoAudio.master = context.createGain();
      plimoAudio.output = plimoAudio.limiter(context, plimoAudio.master);
      plimoAudio.output.connect(context.destination);
      // What the page plays can be looked at from outside (the tests read its level).
      plimoAudio.analyser = context.createAnalyser();
      plimoAudio.analyser.fftSize = 2048;
      plimoAudio.output.connect(plimoAudio.analyser);
      var running = function() {
        if (context.state !== "running") return;
        plimoAudio.disarm();
        plimoAudio.loadSong();
      };
      context.addEventListener("statechange", running);
      running();
      return context;
    },

    // Whether sound may be played now.
    running: function() {
      return !!plimoAudio.context && plimoAudio.context.state === "running";
    },

    // The input's sum kept below full scale; the node that carries it. The browser's compressor
    // set as a limiter (no knee, the steepest ratio, at once, with its look-ahead) holds the sum
    // near -2 dBFS; the browser raises its output by a make-up gain that it derives from these
    // settings (the inverse of the curve's gain at full scale, to the power 0.6), which is taken
    // off again, so whatever stays under the threshold plays exactly as loud as before. A curve
    // after it rounds off whatever the compressor's attack lets past, to at most -0.3 dBFS.
    limiter: function(context, input) {
      var thresholdDb = -2, ratio = 20;
      var compressor = context.createDynamicsCompressor();
      compressor.threshold.value = thresholdDb;
      compressor.knee.value = 0;
      compressor.ratio.value = ratio;
      compressor.attack.value = 0;
      compressor.release.value = 0.2;
      var makeUpDb = -0.6 * thresholdDb * (1 - 1 / ratio);
      var unmade = context.createGain();
      unmade.gain.value = Math.pow(10, -makeUpDb / 20);
      // The curve reads -1 to 1; the sum is taken down by four before it and the curve gives it
      // back, unchanged up to the knee and bending towards the ceiling above.
      var headroom = context.createGain();
      headroom.gain.value = 0.25;
      var guard = context.createWaveShaper();
      var points = 8193, knee = 0.85, ceiling = 0.966;
      var curve = new Float32Array(points);
      for (var i = 0; i < points; ++i) {
        var x = 4 * (2 * i / (points - 1) - 1), size = Math.abs(x);
        var y = size <= knee ? size :
            knee + (ceiling - knee) * Math.tanh((size - knee) / (ceiling - knee));
        curve[i] = x < 0 ? -y : y;
      }
      guard.curve = curve;
      input.connect(compressor);
      compressor.connect(unmade);
      unmade.connect(headroom);
      headroom.connect(guard);
      return guard;
    },

    // The loudest sample the page's output carries just now, 0 to 1.
    level: function() {
      if (!plimoAudio.analyser) return 0;
      var samples = new Float32Array(plimoAudio.analyser.fftSize);
      plimoAudio.analyser.getFloatTimeDomainData(samples);
      var peak = 0;
      for (var i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
      return peak;
    },

    // Amplitude of an attenuation in hundredths of a decibel.
    gainOf: function(hundredths) {
      return hundredths <= -10000 ? 0 : Math.pow(10, hundredths / 2000);
    },

    // The song, once it is wanted, decoded and may sound.
    songWanted: function() {
      var song = plimoAudio.song;
      if (!song.wanted || song.source || !song.buffer || !plimoAudio.running()) return;
      var context = plimoAudio.context;
      var source = context.createBufferSource();
      source.buffer = song.buffer;
      source.loop = true;
      var loop = song.loopSeconds > 0 && song.loopSeconds < song.buffer.duration ?
          song.loopSeconds : song.buffer.duration;
      source.loopStart = 0;
      source.loopEnd = loop;
      source.connect(plimoAudio.master);
      // A song that arrives late starts where it would be by now.
      var late = Math.max(0, performance.now() - song.askedAt) / 1000;
      source.start(0, late % loop);
      song.source = source;
    },

    // Fetches and decodes the song once it is wanted, the title has been drawn (it must not take
    // the network from the module and the page) and the context runs (it is heard no earlier).
    loadSong: function() {
      var song = plimoAudio.song;
      if (!song.wanted || song.buffer || song.loading || song.failed) return;
      if (!plimoAudio.running()) return;
      if (!Module["plimoFirstPicture"]) {
        window.addEventListener("plimo-first-picture", plimoAudio.loadSong, {once: true});
        return;
      }
      song.loading = true;
      fetch(song.url, {credentials: "same-origin"}).then(function(response) {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.arrayBuffer();
      }).then(function(bytes) {
        return new Promise(function(resolve, reject) {
          plimoAudio.context.decodeAudioData(bytes, resolve, reject);
        });
      }).then(function(buffer) {
        song.loading = false;
        song.buffer = buffer;
        plimoAudio.songWanted();
      }).catch(function(e) {
        song.loading = false;
        song.failed = true;
        err("plimo: the song cannot be played: " + e);
      });
    },

    // A voice's nodes, made once the context exists: a gain for each ear into the master bus.
    wire: function(voice) {
      if (voice.left || !plimoAudio.context) return;
      var context = plimoAudio.context;
      voice.merger = context.createChannelMerger(2);
      voice.left = context.createGain();
      voice.right = context.createGain();
      voice.left.connect(voice.merger, 0, 0);
      voice.right.connect(voice.merger, 0, 1);
      voice.merger.connect(plimoAudio.master);
      plimoAudio.levels(voice);
    },

    levels: function(voice) {
      if (!voice.left) return;
      var gain = plimoAudio.gainOf(voice.volume);
      voice.left.gain.value = gain * (voice.pan > 0 ? plimoAudio.gainOf(-voice.pan) : 1);
      voice.right.gain.value = gain * (voice.pan < 0 ? plimoAudio.gainOf(voice.pan) : 1);
    },

    // A sound's audio buffer, made from its samples on its first play.
    buffer: function(sound) {
      if (!sound.buffer) {
        sound.buffer = plimoAudio.context.createBuffer(sound.channels.length, sound.frames,
                                                       sound.rate);
        sound.channels.forEach(function(samples, c) {
          sound.buffer.getChannelData(c).set(samples);
        });
        sound.channels = null;
      }
      return sound.buffer;
    },
  },

  web_audio_open__deps: ["$plimoAudio"],
  web_audio_open: function() {
    return plimoAudio.open() ? 1 : 0;
  },

  // A sound of PCM samples (8-bit unsigned or 16-bit signed, interleaved); its number, or -1
  // when the format cannot be played (an audio buffer takes 8,000 to 96,000 frames a second).
  web_audio_make_sound__deps: ["$plimoAudio"],
  web_audio_make_sound: function(channels, rate, bits, samples, frames) {
    if (!plimoAudio.open() || channels < 1 || channels > 2 || rate < 8000 || rate > 96000 ||
        frames < 1) {
      return -1;
    }
    var data = [];
    for (var c = 0; c < channels; ++c) {
      var out = new Float32Array(frames);
      for (var i = 0; i < frames; ++i) {
        var at = i * channels + c;
        // Byte by byte: the samples need not lie at an even address.
        out[i] = bits === 8 ? (HEAPU8[samples + at] - 128) / 128 :
                              (HEAP8[samples + 2 * at + 1] * 256 + HEAPU8[samples + 2 * at]) / 32768;
      }
      data.push(out);
    }
    plimoAudio.sounds.push({channels: data, frames: frames, rate: rate, buffer: null});
    return plimoAudio.sounds.length - 1;
  },

  // A voice playing a sound, with its own gain for each ear.
  web_audio_make_voice__deps: ["$plimoAudio"],
  web_audio_make_voice: function(sound) {
    plimoAudio.voices.push({sound: sound, volume: 0, pan: 0, left: null, right: null,
                            merger: null, source: null});
    return plimoAudio.voices.length - 1;
  },

  web_audio_free_voice__deps: ["$plimoAudio"],
  web_audio_free_voice: function(number) {
    var voice = plimoAudio.voices[number];
    if (!voice) return;
    if (voice.source) voice.source.stop();
    if (voice.merger) voice.merger.disconnect();
    plimoAudio.voices[number] = null;
  },

  // Volume and pan in hundredths of a decibel, as the seam gives them: the pan lowers the other
  // ear only.
  web_audio_set_levels__deps: ["$plimoAudio"],
  web_audio_set_levels: function(number, volume, pan) {
    var voice = plimoAudio.voices[number];
    voice.volume = volume;
    voice.pan = pan;
    plimoAudio.levels(voice);
  },

  // Plays the voice's sound once from its start, unless it is sounding; nothing is played while
  // the page may not sound yet.
  web_audio_play__deps: ["$plimoAudio"],
  web_audio_play: function(number) {
    var voice = plimoAudio.voices[number];
    if (voice.source || !plimoAudio.running()) return;
    var context = plimoAudio.context;
    plimoAudio.wire(voice);
    var buffer = plimoAudio.buffer(plimoAudio.sounds[voice.sound]);
    var source = context.createBufferSource();
    source.buffer = buffer;
    if (buffer.numberOfChannels === 1) {
      source.connect(voice.left);
      source.connect(voice.right);
    } else {
      var splitter = context.createChannelSplitter(2);
      source.connect(splitter);
      splitter.connect(voice.left, 0);
      splitter.connect(voice.right, 1);
    }
    source.onended = function() {
      if (voice.source === source) voice.source = null;
      source.disconnect();
    };
    voice.source = source;
    source.start();
    ++plimoAudio.effectsStarted;
  },

  web_audio_playing__deps: ["$plimoAudio"],
  web_audio_playing: function(number) {
    var voice = plimoAudio.voices[number];
    return voice && voice.source ? 1 : 0;
  },

  // The system's one-at-a-time player for a page without Web Audio: the WAVE file itself in an
  // audio element, cutting the one before.
  web_audio_play_file__deps: ["$plimoAudio"],
  web_audio_play_file: function(bytes, size) {
    if (typeof Audio === "undefined") return;
    var cache = plimoAudio.files || (plimoAudio.files = {});
    if (!cache[bytes]) {
      var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: "audio/wav"});
      cache[bytes] = URL.createObjectURL(blob);
    }
    var player = plimoAudio.filePlayer || (plimoAudio.filePlayer = new Audio());
    player.pause();
    player.src = cache[bytes];
    player.play().catch(function() {});
  },

  // The song from its start, looped after loopSeconds (0: the whole recording); fetched and
  // decoded when it can first sound.
  web_song_start__deps: ["$plimoAudio"],
  web_song_start: function(loopSeconds) {
    if (!plimoAudio.open()) return;
    var song = plimoAudio.song;
    if (song.wanted) return;
    song.wanted = true;
    song.loopSeconds = loopSeconds;
    song.askedAt = performance.now();
    plimoAudio.loadSong();
    plimoAudio.songWanted();
  },

  web_song_stop__deps: ["$plimoAudio"],
  web_song_stop: function() {
    var song = plimoAudio.song;
    song.wanted = false;
    if (song.source) {
      song.source.stop();
      song.source.disconnect();
      song.source = null;
    }
  },
});
