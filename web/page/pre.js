// Part of lumora.js (Emscripten's --pre-js): the game's folder in the
// browser's IndexedDB. Before main it is mounted at /data and read back;
// after the game writes it, it is copied to IndexedDB (one copy at a time,
// one more if the game wrote again meanwhile). A storage that is refused or
// full is told to the page once; the game plays on without it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  try {
    FS.mount(IDBFS, {}, "/data");
  } catch (e) {
    Module.lumoraStorageProblem(e);
    return;
  }
  addRunDependency("lumora-storage");
  FS.syncfs(true, function (err) {
    if (err) Module.lumoraStorageProblem(err);
    removeRunDependency("lumora-storage");
  });
});

(function () {
  var syncing = false, again = false, waiters = [];
  function done(err) {
    if (err) Module.lumoraStorageProblem(err);
    if (again) {
      again = false;
      FS.syncfs(false, done);
      return;
    }
    syncing = false;
    var w = waiters;
    waiters = [];
    w.forEach(function (f) { f(); });
  }
  // Copies /data to IndexedDB; the promise settles when every write asked
  // for so far is stored.
  Module.lumoraSyncStorage = function () {
    return new Promise(function (resolve) {
      waiters.push(resolve);
      if (syncing) {
        again = true;
        return;
      }
      syncing = true;
      try {
        FS.syncfs(false, done);
      } catch (e) {
        done(e);
      }
    });
  };
})();
