// Before the program starts: the folder /storage of its file system is the browser's IndexedDB
// storage, read in whole here. The program writes it back (SaveBrowserStorage). Where the browser
// keeps no storage (a private window may refuse it), the game runs with what a first start
// writes, for as long as the page is open.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/storage');
  FS.mount(IDBFS, {}, '/storage');
  addRunDependency('storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn("Cadexa: the browser's storage cannot be read: " + error);
    removeRunDependency('storage');
  });
});
