/*
 * Takes the "version" text out of the answer and converts it, giving nothing as soon as a check
 * fails.
 */
#include "game/backend/VersionAnswer.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

namespace floemark {

namespace {
std::optional<int> Whole(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so the end must be reached too: "12"
    // gives 12, "12a" gives nothing, as does a number beyond int.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}
}  // namespace

std::optional<int> ReadServerVersion(std::string_view answer) {
    auto j = nlohmann::json::parse(answer.begin(), answer.end(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto version = j.find("version");
    if (version == j.end() || !version->is_string()) return std::nullopt;
    return Whole(version->get_ref<const std::string&>());
}

}  // namespace floemark
