#pragma once
// Opens every backend header, as `#include <backend_only.h>`. That name is found only on the
// platform library's PRIVATE include path (shared with the platform's own tests), so a layer
// above that includes a backend header does not compile: above the platform only the services'
// interfaces are seen, and the backends are chosen in one place (services.h).
