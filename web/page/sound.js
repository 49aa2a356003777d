// Part of lumora.js (Emscripten's --pre-js): the game's sound on the Web
// Audio API, called by the engine's web audio (engine/platform/WebAudio.cpp).
// Every sound file of the game is decoded once the game has started, off
// the frames: an OfflineAudioContext decodes without a tap and says nothing
// in the console. The AudioContext that plays them is made on the first tap
// (the browsers' autoplay rule); an effect is a buffer source through a
// gain, the music a looping one.
Module.webSound = (function () {
  "use strict";
  var soundFile = /\.(mp3|ogg|wav)$/i;
  var maxEffects = 16;     // at once, as the desktop's mixing channels
  var buffers = {};        // path -> AudioBuffer, once decoded
  var broken = {};         // path -> why it cannot be decoded
  var decoding = {};       // path -> callbacks waiting for its buffer
  var decoder = null;      // the OfflineAudioContext that decodes
  var context = null;      // the AudioContext that plays, from the first tap
  var paused = false;
  var started = 0;         // sources started since the page opened
  var music = null;        // { path, loop, source }

  function decoderContext() {
    if (decoder) return decoder;
    var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) return null;
    decoder = new Offline(2, 1, 44100);
    return decoder;
  }

  // Decodes the file at `path` of the game's folder (once); `done` gets its
  // buffer, or null when it cannot be decoded.
  function decode(path, done) {
    if (buffers[path]) { if (done) done(buffers[path]); return; }
    if (broken[path]) { if (done) done(null); return; }
    if (decoding[path]) { if (done) decoding[path].push(done); return; }
    decoding[path] = done ? [done] : [];
    function finish(buffer, why) {
      if (buffer) buffers[path] = buffer;
      else broken[path] = why;
      var waiting = decoding[path];
      delete decoding[path];
      waiting.forEach(function (f) { f(buffer || null); });
    }
    var ctx = decoderContext();
    if (!ctx) { finish(null, "this browser has no Web Audio"); return; }
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      finish(null, "it cannot be read");
      return;
    }
    // A copy of the file's bytes, which decodeAudioData takes over.
    ctx.decodeAudioData(bytes.buffer).then(
      function (buffer) { finish(buffer); },
      function (e) { finish(null, (e && e.message) || "it is not a sound this browser decodes"); });
  }

  // One gain a volume, made once: an effect then changes the audio graph
  // with a single connection (the graph is shared with the audio thread).
  var gains = {};
  function gainFor(volume) {
    var key = Math.round(volume * 100);
    if (!gains[key]) {
      gains[key] = context.createGain();
      gains[key].gain.value = key / 100;
      gains[key].connect(context.destination);
    }
    return gains[key];
  }

  function startSource(buffer, volume, loop) {
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(gainFor(volume));
    source.start();
    started += 1;
    return source;
  }

  // Effects asked for in a frame start in a task of their own just after
  // it: changing the audio graph waits for the audio thread at times, and
  // the frame does not wait with it (as the desktop mixes on a thread).
  var asked = [];
  var wake = new MessageChannel();
  wake.port1.onmessage = function () {
    var now = asked;
    asked = [];
    now.forEach(function (effect) { if (context) startEffect(effect.buffer, effect.volume); });
  };
  function startSoon(buffer, volume) {
    asked.push({ buffer: buffer, volume: volume });
    if (asked.length === 1) wake.port2.postMessage(0);
  }

  // Effects still playing: the context's times at which they end.
  var effectEnds = [];
  function startEffect(buffer, volume) {
    var now = context.currentTime;
    effectEnds = effectEnds.filter(function (end) { return end > now; });
    if (effectEnds.length >= maxEffects) return;  // no free channel: skipped
    effectEnds.push(now + buffer.duration);
    startSource(buffer, volume, false);
  }

  function stopMusic() {
    if (!music) return;
    if (music.source) {
      music.source.onended = null;
      try { music.source.stop(); } catch (e) { /* never started */ }
      music.source.disconnect();
    }
    music = null;
  }

  return {
    // Starts decoding every sound file under `dir` (the packed assets).
    decodeFolder: function (dir) {
      var names;
      try {
        names = FS.readdir(dir);
      } catch (e) {
        return;
      }
      names.forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) this.decodeFolder(path);
        else if (soundFile.test(name)) decode(path, null);
      }, this);
    },
    // On the first tap or key: the context that plays. False when the
    // browser has none.
    unlock: function () {
      if (context) return true;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return false;
      context = new Context();
      if (paused) context.suspend();
      else if (context.state !== "running") context.resume();
      if (music && !music.source) this.playMusic(music.path, music.loop);
      return true;
    },
    // True when the effect plays (or will, once decoded); false when the
    // file cannot be decoded.
    playEffect: function (path, volume) {
      if (broken[path]) return false;
      if (!context || paused) return true;
      if (buffers[path]) startSoon(buffers[path], volume);
      else decode(path, function (buffer) { if (buffer && !paused) startEffect(buffer, volume); });
      return true;
    },
    // The music, looping or once; it starts when the sound does.
    playMusic: function (path, loop) {
      if (broken[path]) return false;
      stopMusic();
      var piece = { path: path, loop: loop, source: null };
      music = piece;
      if (!context) return true;
      decode(path, function (buffer) {
        if (!buffer || music !== piece) return;
        piece.source = startSource(buffer, 1, loop);
        piece.source.onended = function () { if (music === piece) music = null; };
      });
      return true;
    },
    stopMusic: stopMusic,
    pause: function () {
      paused = true;
      if (context) context.suspend();
    },
    resume: function () {
      paused = false;
      if (context) context.resume();
    },
    end: function () {
      stopMusic();
      if (context) context.close();
      context = null;
      gains = {};
      effectEnds = [];
      asked = [];
    },
    // For tests: the context's state ("none" before the first tap), the
    // sources started, and the files being decoded, decoded and broken.
    stats: function () {
      return {
        state: context ? context.state : "none",
        started: started,
        decoding: Object.keys(decoding).length,
        decoded: Object.keys(buffers).length,
        broken: Object.keys(broken).length
      };
    }
  };
})();

Module.postRun = Module.postRun || [];
// Once the game's first frame is drawn.
Module.postRun.push(function () { Module.webSound.decodeFolder("/assets"); });
