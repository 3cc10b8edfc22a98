#include "game/backend/VersionAnswer.h"

#include <charconv>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace floemark {

namespace {
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

std::optional<int> Whole(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}
}  // namespace

std::optional<int> ReadServerVersion(std::string_view answer) {
    auto commas = Split(answer, ',');
    if (commas.size() >= 4) {
        auto quotes = Split(commas[3], '"');
        if (quotes.size() >= 4 && quotes[1] == "version")
            if (auto v = Whole(quotes[3])) return v;
    }
    // The members in another order: read the object itself.
    auto j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_object() && j.contains("version") && j["version"].is_string())
        return Whole(j["version"].get<std::string>());
    return std::nullopt;
}

}  // namespace floemark
