/*
 * Hands the write-back to Emscripten's asynchronous FS.syncfs; false means from memory to storage.
 */
#include "platform/files/web/browser_storage.h"

#include <emscripten.h>

namespace platform {

void SaveBrowserStorage() {
    EM_ASM({
        FS.syncfs(
            false, function(error) {
                // Called before the error test, so a failed save releases it too.
                if (Module.releaseStorage) Module.releaseStorage();
                if (error)
                    console.error("Cadexa: the browser's storage cannot be written: " + error);
                else if (Module.onStorageSaved)
                    Module.onStorageSaved();
            });
    });
}

} // namespace platform
