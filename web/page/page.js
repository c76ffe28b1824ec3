// The page around the game: loads the game's script, WebAssembly and data, says plainly when that
// fails, unlocks sound at the first touch, pauses the game and stores progress when the page is
// left, keeps the browser's own gestures (zoom, scroll, long-press menu) off the game, and
// registers the service worker that keeps the game for offline play.
'use strict';

(function () {
  var statusBox = document.getElementById('status');
  var noticeBox = document.getElementById('notice');
  var canvas = document.getElementById('canvas');
  var failed = false;

  function fault(title, detail) {
    if (failed) return;
    failed = true;
    statusBox.className = 'fault';
    statusBox.textContent = '';
    var h = document.createElement('h1');
    h.textContent = title;
    var p = document.createElement('p');
    p.textContent = detail;
    statusBox.appendChild(h);
    statusBox.appendChild(p);
    window.blockpuzzle.fault = title + ': ' + detail;
    canvas.style.visibility = 'hidden';
  }
  function notice(text) {
    noticeBox.textContent = text;
    noticeBox.style.display = 'block';
    setTimeout(function () { noticeBox.style.display = 'none'; }, 6000);
  }

  // What the tests (and a curious person at the console) can reach.
  window.blockpuzzle = {
    started: false,
    firstFrameMs: null,
    fault: null,
    dump: function () { return window.Module && Module.bpRunning ? Module.bpDump() : null; },
    frame: function () { return window.Module && Module.bpRunning ? Module._bp_web_frame() : 0; },
    sync: function () { return window.Module && Module.bpSync ? Module.bpSync() : Promise.resolve(false); },
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fault('This browser cannot run the game', 'Block Puzzle needs WebAssembly. Please open it in an up-to-date browser.');
    return;
  }

  // ?seed=N and ?scene=NAME reach the game as its command-line flags (for tests and bug reports).
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (key === 'seed' || key === 'scene') args.push('--' + key, value);
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      fault('The game could not start', 'Something went wrong while loading (' + what + '). Check the connection and reload the page.');
    },
    onFault: function (message) {
      fault('The game stopped', message.charAt(0).toUpperCase() + message.slice(1) + '. Reload the page to play again.');
    },
    onNotice: notice,
    onFirstFrame: function () {
      window.blockpuzzle.firstFrameMs = performance.now();
      statusBox.style.display = 'none';
    },
    onRuntimeInitialized: function () { window.blockpuzzle.started = true; },
  };

  // A file that does not arrive is reported by the loader as an error thrown outside any call of
  // ours: before the game runs, every such error means the game cannot start.
  window.addEventListener('error', function (e) {
    if (!Module.bpRunning) {
      fault('The game could not load', (e.message || 'a file is missing') + '. Check the connection and reload the page.');
    }
  });
  window.addEventListener('unhandledrejection', function (e) {
    if (!Module.bpRunning) {
      fault('The game could not load', String(e.reason && e.reason.message || e.reason) + '. Reload the page.');
    }
  });

  // Sound: browsers allow it only from a gesture, so the audio opens inside the first one.
  function unlockSound() {
    if (!Module.bpRunning || !Module._bp_web_start_sound) return;
    Module._bp_web_start_sound();
    var ctx = Module.bpAudioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
    if (ctx && ctx.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
        window.removeEventListener(type, unlockSound, true);
      });
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockSound, true);
  });

  // Leaving the page (another tab, another app, the phone locked) pauses the game, silences it and
  // makes sure the last write is stored; coming back resumes it.
  function away() {
    if (!Module.bpRunning) return;
    Module._bp_web_set_paused(1);
    var ctx = Module.bpAudioContext();
    if (ctx && ctx.state === 'running') ctx.suspend();
    Module.bpSync();
  }
  function back() {
    if (!Module.bpRunning || document.hidden) return;
    Module._bp_web_set_paused(0);
    var ctx = Module.bpAudioContext();
    if (ctx && ctx.state === 'suspended' && Module.SDL2 && Module.SDL2.audio) ctx.resume();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) away(); else back();
  });
  window.addEventListener('pagehide', away);
  window.addEventListener('pageshow', back);

  // The browser's own gestures stay off the game.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('selectstart', function (e) { e.preventDefault(); });

  // Ask for storage that the browser does not clear under pressure (it may say no; the game
  // stores its progress either way).
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(function () {});
  }

  // Offline play and installing to the home screen (only on https or localhost).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('blockpuzzle: no offline play: ' + e.message);
      });
    });
  }

  var script = document.createElement('script');
  script.src = 'blockpuzzle.js';
  script.onerror = function () {
    fault('The game could not load', 'Its script (blockpuzzle.js) did not arrive. Check the connection and reload the page.');
  };
  document.body.appendChild(script);
})();
