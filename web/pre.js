// Runs inside the game's script, before the game starts: the save folder in the browser's
// storage, and the small services the game's C++ calls into (web/web_main.cpp). The page
// (page.js) sets Module.onFault, Module.onNotice and Module.onFirstFrame before loading.

// The save folder lives in IndexedDB. It is read before main runs, so the game finds the progress
// of the last visit; without storage the game still plays and the page says progress is not kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  // IDBFS stops the whole program when the browser has no IndexedDB: ask first.
  var idb = null;
  try {
    idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
  } catch (e) {
    idb = null;
  }
  if (!idb) {
    Module.bpStorageFailed('no IndexedDB in this browser');
    return;
  }
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    Module.bpStorageFailed('cannot open storage: ' + e);
    return;
  }
  addRunDependency('bp-save');
  bpTakeSaveLock(function (owner) {
    FS.syncfs(true, function (err) {
      if (err) Module.bpStorageFailed('cannot read storage: ' + (err.message || err));
      if (!owner) bpSecondCopy();
      removeRunDependency('bp-save');
    });
  });
});

// One tab writes the save at a time, as one copy of the desktop game does: the first tab holds
// the browser's lock for as long as it is open; a second tab reads the progress but keeps its own
// changes in memory, so the two never overwrite each other. Browsers without Web Locks go on
// without it.
function bpTakeSaveLock(done, tries) {
  if (!navigator.locks || !navigator.locks.request) return done(true);
  tries = tries || 0;
  navigator.locks.request('blockpuzzle-save', { ifAvailable: true }, function (lock) {
    if (lock) {
      done(true);
      return new Promise(function () {}); // held until the page closes
    }
    // A reloaded page may start before the page it replaces has let go: ask again for a moment.
    if (tries < 5) setTimeout(function () { bpTakeSaveLock(done, tries + 1); }, 200);
    else done(false);
    return undefined;
  }).catch(function () {
    done(true);
  });
}
function bpSecondCopy() {
  Module.bpStorageOk = false;
  console.warn('blockpuzzle: the game is open in another tab; progress made here is not kept');
  if (Module.onNotice) {
    Module.onNotice('The game is open in another tab: progress made here is not kept.');
  }
}

Module.bpStorageOk = true;
Module.bpStorageFailed = function (why) {
  Module.bpStorageOk = false;
  console.warn('blockpuzzle: ' + why);
  if (Module.onNotice) {
    Module.onNotice('This browser does not let the game store data: your progress will not be kept.');
  }
};

// Writes the save folder to IndexedDB. One sync at a time: a request during a sync runs once
// more after it, so the last write is always stored. Resolves when everything asked is stored.
var bpSyncing = false;
var bpSyncAgain = false;
var bpSyncWaiters = [];
Module.bpSync = function () {
  return new Promise(function (resolve) {
    bpSyncWaiters.push(resolve);
    if (!Module.bpStorageOk) {
      bpSyncWaiters.splice(0).forEach(function (r) { r(false); });
      return;
    }
    if (bpSyncing) {
      bpSyncAgain = true;
      return;
    }
    bpRunSync();
  });
};
function bpRunSync() {
  bpSyncing = true;
  var waiting = bpSyncWaiters.splice(0);
  FS.syncfs(false, function (err) {
    if (err) console.warn('blockpuzzle: cannot store progress: ' + (err.message || err));
    bpSyncing = false;
    waiting.forEach(function (r) { r(!err); });
    if (bpSyncAgain || bpSyncWaiters.length) {
      bpSyncAgain = false;
      bpRunSync();
    }
  });
}

Module.bpFault = function (message) {
  if (Module.onFault) Module.onFault(message);
};
Module.bpVibrate = function (ms) {
  if (navigator.vibrate) {
    try {
      navigator.vibrate(ms);
    } catch (e) {
      // No vibration on this device: the pulse is only felt where there is one.
    }
  }
};
Module.bpBackground = function (rgb) {
  document.body.style.backgroundColor = '#' + ('00000' + rgb.toString(16)).slice(-6);
};
Module.bpStarted = function () {
  Module.bpRunning = true;
};
Module.bpFirstFrame = function () {
  if (Module.onFirstFrame) Module.onFirstFrame();
};
// The scene dump of the current frame as an object (the tests' hook).
Module.bpDump = function () {
  var text = UTF8ToString(Module._bp_web_dump());
  return text ? JSON.parse(text) : null;
};
// The audio context SDL made, if any, so the page can resume and suspend it.
Module.bpAudioContext = function () {
  return Module.SDL2 && Module.SDL2.audioContext;
};
