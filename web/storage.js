// Before the program starts: the folder /storage of its file system is the browser's IndexedDB
// storage, read in whole here. The program writes it back (SaveBrowserStorage). Where the browser
// keeps no storage (a private window may refuse it), the game runs with what a first start
// writes, for as long as the page is open. Tabs take turns from the read to the write back
// (Module.releaseStorage), so that one starting at the same time reads what the other wrote and
// the changes of both are kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/storage');
  FS.mount(IDBFS, {}, '/storage');
  addRunDependency('storage');
  function read() {
    FS.syncfs(true, function (error) {
      if (error) console.warn("Cadexa: the browser's storage cannot be read: " + error);
      removeRunDependency('storage');
    });
  }
  if (!navigator.locks) return read();
  navigator.locks.request('cadexa-storage', function () {
    return new Promise(function (release) {
      Module.releaseStorage = release;
      read();
    });
  });
});
