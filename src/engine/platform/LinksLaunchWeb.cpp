// Handing a link to the browser the game runs in: a new tab, which learns nothing of the
// game's page (noopener).
#include <emscripten.h>

#include "Links.h"

namespace engine {

namespace {
// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
    // With noopener the browser hands back no window even when it opened one, so only
    // a refusal that throws counts as a failure.
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
}  // namespace

bool Links::Launch(const std::string& url) { return OpenInNewTab(url.c_str()) != 0; }

}  // namespace engine
