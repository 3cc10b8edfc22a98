/*
 * Vets a link, records it and, unless only recording, rewrites it for the desktop and launches it;
 * opened_ therefore holds accepted links, including ones whose launch fails.
 */
#include "Links.h"

#include "engine/core/Console.h"

namespace engine {

namespace {

constexpr size_t kMaxLength = 4096;

// Folds case in s alone, so the prefix must be lower case.
bool StartsWith(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool Links::IsAllowed(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return false;
    for (char ch : url) {
        // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and get refused.
        auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == 0x7F) return false;
    }
    for (std::string_view scheme : {"https://", "http://"})
        if (StartsWith(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '/';
    return StartsWith(url, "market://") && url.size() > 9;
}

std::string Links::ForDesktop(std::string_view url) {
    if (StartsWith(url, "market://details?")) {
        // 17 is the length of the matched prefix, leaving the query, such as id=PACKAGE.
        return "https://play.google.com/store/apps/details?" + std::string(url.substr(17));
    }
    return std::string(url);
}

bool Links::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Console::Warn("links: refused a link that is not an http, https or market address");
        return false;
    }
    opened_.emplace_back(url);
    if (recordOnly_) return true;
    return Launch(ForDesktop(url));
}

}  // namespace engine
