// Part of lumora.js (Emscripten's --pre-js): the game's folder in the
// browser's IndexedDB. Before main it is mounted at /data and read back;
// after the game writes it, it is copied to IndexedDB. A storage that is
// refused or full is told to the page once; the game plays on without it.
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
  // The folder's files go to IndexedDB in one transaction started at once
  // (not through FS.syncfs, whose first steps wait for the event loop): a
  // page being closed or reloaded still gets its last save stored.
  var pending = [];
  function writeNow() {
    var db = IDBFS.dbs["/data"];
    if (!db) return Promise.resolve();  // no storage: said once already
    return new Promise(function (resolve) {
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (e) {
        Module.lumoraStorageProblem(e);
        resolve();
        return;
      }
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      FS.readdir("/data").forEach(function (name) {
        if (name === "." || name === ".." || /\.tmp$/.test(name)) return;
        var path = "/data/" + name;
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err || !entry.contents) return;
          store.put(entry, path);
        });
      });
      // Committed now: nothing waits for the page's event loop any more.
      if (tx.commit) tx.commit();
      tx.oncomplete = function () { resolve(); };
      tx.onabort = tx.onerror = function () {
        Module.lumoraStorageProblem(tx.error);
        resolve();
      };
    });
  }
  // Copies /data to IndexedDB now; the promise settles once it is stored.
  Module.lumoraSyncStorage = function () {
    var p = writeNow();
    pending.push(p);
    p.then(function () { pending.splice(pending.indexOf(p), 1); });
    return p;
  };
  // Settles once every copy asked for so far is stored.
  Module.lumoraStorageSettled = function () { return Promise.all(pending.slice()); };
})();
