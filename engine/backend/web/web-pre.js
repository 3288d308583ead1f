// Runs inside the game's module before it starts: the saves folder lives in IndexedDB, and the
// first asset package goes into the assets folder.
Module.preRun = Module.preRun || [];

// Writes downloaded asset files under /assets.
Module.addAssetFiles = function (files) {
  // (Written without destructuring: the build's JavaScript optimiser predates it.)
  for (var i = 0; i < files.length; ++i) {
    var path = files[i][0];
    var slash = path.lastIndexOf('/');
    if (slash > 0) FS.mkdirTree('/assets/' + path.slice(0, slash));
    FS.writeFile('/assets/' + path, files[i][1]);
  }
};

Module.preRun.push(function () {
  FS.mkdirTree('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) console.warn('The saved progress could not be read: ' + error);
    removeRunDependency('saves');
  });
  Module.addAssetFiles(Module.firstFiles);
  Module.firstFiles = null;

  // The saves folder is copied to IndexedDB after the store's own steps of a save have all run (the
  // temporary file written, the backup linked, the rename), never in between: the copy starts once
  // the write that called it has returned. A copy that fails is tried again once; writes that come
  // in while a copy runs are caught by one more copy after it. A tab that has handed the game to
  // another (Module.savesBlocked) copies nothing, so an older record never overwrites a newer one.
  let syncing = false;
  let again = false;
  let queued = false;
  function copy(retried) {
    FS.syncfs(false, function (error) {
      if (error && !retried) return setTimeout(() => copy(true), 500);
      if (error) console.warn('The progress could not be saved (' + error + '); the last saved progress is kept.');
      syncing = false;
      if (again) {
        again = false;
        persist();
      }
    });
  }
  function persist() {
    if (Module.savesBlocked) return;
    if (syncing) {
      again = true;
      return;
    }
    if (queued) return;
    queued = true;
    setTimeout(() => {
      queued = false;
      if (Module.savesBlocked) return;
      syncing = true;
      copy(false);
    }, 0);
  }
  const inSaves = (path) => typeof path === 'string' && path.startsWith('/data/');
  const after = (name, pathOf) => {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      if (inSaves(pathOf(arguments))) persist();
      return result;
    };
  };
  after('rename', (args) => args[1]);
  after('unlink', (args) => args[0]);
});
