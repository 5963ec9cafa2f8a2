#pragma once
// The browser's storage for the game's own files: a folder of the in-memory file system that
// the page fills from the browser's IndexedDB before the program starts (web/storage.js mounts
// it) and that is written back to IndexedDB when asked. Files there outlive the page; every
// other file is gone when it closes.

namespace platform {

// The kept folder; web/storage.js mounts the same one.
inline constexpr char BROWSER_STORAGE_FOLDER[] = "/storage";

// Starts writing the kept folder back to the browser's storage. It finishes after the call
// returns, then lets other tabs read the storage (Module.releaseStorage, web/storage.js) and tells
// the page (Module.onStorageSaved); a failure is written to the browser's console with the cause
// instead.
void SaveBrowserStorage();

} // namespace platform
