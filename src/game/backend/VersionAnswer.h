// Reading the newest game version out of the server's answer for the statistics object.
#pragma once

#include <optional>
#include <string_view>

namespace floemark {

// The version from an answer shaped like {"objectId":"…","createdAt":"…","updatedAt":"…",
// "version":"12"}: the fourth comma-separated piece, then its fourth quote-separated
// piece, read as a whole number. An answer in which "version" sits elsewhere among the
// members (the server does not promise an order) is read by its key instead. Nothing
// when the answer holds no whole-number version.
std::optional<int> ReadServerVersion(std::string_view answer);

}  // namespace floemark
