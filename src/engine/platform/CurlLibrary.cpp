/*
 * Opens libcurl by its soname at run time, looks up the functions the client calls and hands out
 * the table of pointers. CurlLibrary::Get runs Load on its first call and keeps the outcome, good
 * or bad, for the rest of the process. Callers get either a complete table with libcurl already
 * initialised, or null.
 */
#include "CurlLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

struct Loaded {
    CurlLibrary library{};
    std::string why;
    bool ok = false;
};

// The library the build was made against: its major version is the one in the soname.
constexpr const char* kSoname = "libcurl.so.4";

template <class F>
bool Find(void* handle, const char* name, F& out, std::string& why) {
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        why = std::string(kSoname) + " has no " + name;
        return false;
    }
    out = reinterpret_cast<F>(symbol);
    return true;
}

Loaded Load() {
    Loaded l;
    // Kept loaded to the end of the process: its TLS library cleans up after itself then.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        l.why = error ? error : std::string("cannot load ") + kSoname;
        return l;
    }
    CurlLibrary& c = l.library;
    CURLcode (*globalInit)(long) = nullptr;
    // The chain stops at the first missing name, so `why` names that one and the later pointers
    // stay null; Get then hands out none of them.
    l.ok = Find(handle, "curl_global_init", globalInit, l.why) &&
           Find(handle, "curl_easy_setopt", c.easy_setopt, l.why) &&
           Find(handle, "curl_easy_getinfo", c.easy_getinfo, l.why) &&
           Find(handle, "curl_easy_init", c.easy_init, l.why) &&
           Find(handle, "curl_easy_perform", c.easy_perform, l.why) &&
           Find(handle, "curl_easy_cleanup", c.easy_cleanup, l.why) &&
           Find(handle, "curl_easy_strerror", c.easy_strerror, l.why) &&
           Find(handle, "curl_share_init", c.share_init, l.why) &&
           Find(handle, "curl_share_setopt", c.share_setopt, l.why) &&
           Find(handle, "curl_share_cleanup", c.share_cleanup, l.why) &&
           Find(handle, "curl_slist_append", c.slist_append, l.why) &&
           Find(handle, "curl_slist_free_all", c.slist_free_all, l.why);
    // Global set-up must come before any easy handle is made, so it runs here, once, after all
    // names are found.
    if (l.ok && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.ok = false;
        l.why = "libcurl cannot start";
    }
    return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* why) {
    // One thread runs Load while others wait here. A failure is kept as well, so later calls do
    // not try again.
    static const Loaded loaded = Load();
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace engine
