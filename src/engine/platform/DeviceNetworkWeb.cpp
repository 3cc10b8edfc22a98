// Reachability as the browser knows it (navigator.onLine). A page served from this very
// machine reaches its server through loopback whatever the browser says.
#include <emscripten.h>

#include "Device.h"

namespace engine {

namespace {
// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(int, BrowserOnline, (), { return navigator.onLine ? 1 : 0; });
// clang-format on
}  // namespace

bool Device::IsNetworkReachable() const {
    if (forcedOff_) return false;
    return loopbackCounts_ || BrowserOnline() != 0;
}

}  // namespace engine
