// The page's sound, for the back ends of the sound output and the MIDI stream seams: one Web Audio
// context with a master bus, the effects as voices of decoded buffers with a gain per ear, and the
// song as audio rendered when the program was built, looped. Browsers let a page sound only after
// the user did something, so the context is resumed on the first key or click.
// The master bus goes to the output through a limiter, as in the Linux program: effects over the
// song add up past full scale, where the output would clip.
mergeInto(LibraryManager.library, {
  $plimoAudio: {
    context: null,
    master: null,
    output: null,
    analyser: null,
    sounds: [],
    voices: [],
    effectsStarted: 0,
    song: {url: "song.ogg", buffer: null, loading: false, failed: false, wanted: false,
           loopSeconds: 0, askedAt: 0, source: null},

    // The context, made on first use; null where the browser has no Web Audio.
    open: function() {
      if (plimoAudio.context) return plimoAudio.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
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
      var resume = function() {
        if (context.state !== "running") context.resume().catch(function() {});
      };
      ["keydown", "mousedown", "pointerdown", "touchstart"].forEach(function(type) {
        window.addEventListener(type, resume, true);
      });
      if (Module["plimoSongUrl"]) plimoAudio.song.url = Module["plimoSongUrl"];
      Module["plimoAudio"] = plimoAudio;
      return context;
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

    songWanted: function() {
      var song = plimoAudio.song;
      if (!song.wanted || song.source || !song.buffer) return;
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

    loadSong: function() {
      var song = plimoAudio.song;
      if (song.buffer || song.loading || song.failed) return;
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
  },

  web_audio_open__deps: ["$plimoAudio"],
  web_audio_open: function() {
    return plimoAudio.open() ? 1 : 0;
  },

  // A decoded buffer of PCM samples (8-bit unsigned or 16-bit signed, interleaved); its number,
  // or -1 when the browser refuses the format.
  web_audio_make_sound__deps: ["$plimoAudio"],
  web_audio_make_sound: function(channels, rate, bits, samples, frames) {
    var context = plimoAudio.open();
    if (!context) return -1;
    var buffer;
    try {
      buffer = context.createBuffer(channels, frames, rate);
    } catch (e) {
      return -1;
    }
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) {
        var at = i * channels + c;
        // Byte by byte: the samples need not lie at an even address.
        out[i] = bits === 8 ? (HEAPU8[samples + at] - 128) / 128 :
                              (HEAP8[samples + 2 * at + 1] * 256 + HEAPU8[samples + 2 * at]) / 32768;
      }
    }
    plimoAudio.sounds.push(buffer);
    return plimoAudio.sounds.length - 1;
  },

  // A voice playing a sound: its own gain for each ear, into the master bus.
  web_audio_make_voice__deps: ["$plimoAudio"],
  web_audio_make_voice: function(sound) {
    var context = plimoAudio.context;
    var merger = context.createChannelMerger(2);
    var left = context.createGain(), right = context.createGain();
    left.connect(merger, 0, 0);
    right.connect(merger, 0, 1);
    merger.connect(plimoAudio.master);
    plimoAudio.voices.push({sound: sound, left: left, right: right, merger: merger, source: null});
    return plimoAudio.voices.length - 1;
  },

  web_audio_free_voice__deps: ["$plimoAudio"],
  web_audio_free_voice: function(number) {
    var voice = plimoAudio.voices[number];
    if (!voice) return;
    if (voice.source) voice.source.stop();
    voice.merger.disconnect();
    plimoAudio.voices[number] = null;
  },

  // Volume and pan in hundredths of a decibel, as the seam gives them: the pan lowers the other
  // ear only.
  web_audio_set_levels__deps: ["$plimoAudio"],
  web_audio_set_levels: function(number, volume, pan) {
    var voice = plimoAudio.voices[number];
    var gain = plimoAudio.gainOf(volume);
    voice.left.gain.value = gain * (pan > 0 ? plimoAudio.gainOf(-pan) : 1);
    voice.right.gain.value = gain * (pan < 0 ? plimoAudio.gainOf(pan) : 1);
  },

  // Plays the voice's sound once from its start, unless it is sounding; nothing is played while
  // the page may not sound yet.
  web_audio_play__deps: ["$plimoAudio"],
  web_audio_play: function(number) {
    var voice = plimoAudio.voices[number];
    var context = plimoAudio.context;
    if (voice.source || context.state !== "running") return;
    var buffer = plimoAudio.sounds[voice.sound];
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
  // decoded on its first start.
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
