// Cutting the server's answers apart the way the game reads them: by a separator
// character, pieces kept in order, empty ones included.
#pragma once

#include <string_view>
#include <vector>

namespace floemark {

inline std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

}  // namespace floemark
