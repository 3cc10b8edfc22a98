// libcurl, loaded when the HTTP client first needs it rather than with the program:
// libcurl brings some thirty libraries of its own (TLS, LDAP, Kerberos, SSH), and loading
// them costs every start milliseconds, while a start without a server never uses them.
// The first request loads it, on the HTTP worker that makes that request.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    // The entry points the client uses, under libcurl's own names without "curl_".
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    CURL* (*easy_init)();
    CURLcode (*easy_perform)(CURL*);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLSH* (*share_init)();
    CURLSHcode (*share_setopt)(CURLSH*, CURLSHoption, ...);
    CURLSHcode (*share_cleanup)(CURLSH*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);

    // Loaded and set up once for the process (thread-safe); null, with the reason in
    // `why`, when the library or one of its entry points is missing.
    static const CurlLibrary* Get(std::string* why = nullptr);
};

}  // namespace engine
