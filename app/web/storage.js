// The player's data folder (/data) on IndexedDB, through Emscripten's IDBFS.
// Before main runs it is read back from the browser's store; after the game
// changes a file there (an atomic replace, a file moved aside) the game calls
// Module.starbadgeFlushStorage, which writes the folder back. IDBFS writes a
// sync's changes in one IndexedDB transaction, so a tab closed mid-sync keeps
// the last whole state. Syncs never overlap: one asked for while another runs
// is done right after it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('starbadge-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      err('Stored data could not be read from IndexedDB: ' + error);
    }
    removeRunDependency('starbadge-storage');
  });
});

Module['starbadgeStorage'] = { flushes: 0, failures: 0, running: false, again: false };
Module['starbadgeFlushStorage'] = function () {
  var state = Module['starbadgeStorage'];
  if (state.running) {
    state.again = true;
    return;
  }
  state.running = true;
  FS.syncfs(false, function (error) {
    state.running = false;
    if (error) {
      state.failures++;
      err('Progress could not be written to IndexedDB: ' + error);
    } else {
      state.flushes++;
    }
    if (state.again) {
      state.again = false;
      Module['starbadgeFlushStorage']();
    }
  });
};
// Whether everything the game saved has reached IndexedDB.
Module['starbadgeStorageIdle'] = function () {
  var state = Module['starbadgeStorage'];
  return !state.running && !state.again;
};
