/*
 * Tries a cheap cut at fixed positions first and parses the whole answer as JSON only when that
 * yields no number. Both ways end in the same strict whole-number check.
 */
#include "game/backend/VersionAnswer.h"

#include <charconv>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/backend/AnswerText.h"

namespace floemark {

namespace {
std::optional<int> Whole(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole text: "12" gives 12, while "12a" and "" give nothing.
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
    // Text that fails to parse comes back as a discarded value, not an exception, and is no
    // object.
    if (j.is_object() && j.contains("version") && j["version"].is_string())
        return Whole(j["version"].get<std::string>());
    return std::nullopt;
}

}  // namespace floemark
