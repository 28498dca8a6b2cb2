// Runs inside the game's script before the game starts: the data folder (/data) lives in the
// browser's IndexedDB. It is read in before main() runs and copied back after every save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('data folder');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (a private window, say) the game plays on with a fresh folder.
    if (error) console.warn('Rebound: no saved data to read: ' + error);
    removeRunDependency('data folder');
  });
});

// One copy at a time, each in one IndexedDB transaction, so the stored folder always holds the
// old file or the new one; a save during a copy is followed by another copy.
var persisting = false;
var persistAgain = false;
Module.persistData = function () {
  if (persisting) {
    persistAgain = true;
    return;
  }
  persisting = true;
  FS.syncfs(false, function (error) {
    if (error) console.warn('Rebound: the data could not be stored: ' + error);
    persisting = false;
    if (persistAgain) {
      persistAgain = false;
      Module.persistData();
    }
  });
};
// Whether every save so far is in IndexedDB.
Module.dataPersisted = function () {
  return !persisting && !persistAgain;
};
