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

  // Every finished write (a file closed, renamed or removed) in the saves folder is copied to
  // IndexedDB; writes that come in while a copy runs are caught by one more copy after it.
  let syncing = false;
  let again = false;
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('The progress could not be saved: ' + error);
      syncing = false;
      if (again) {
        again = false;
        persist();
      }
    });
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
  after('close', (args) => args[0] && args[0].path);
  after('unlink', (args) => args[0]);
});
