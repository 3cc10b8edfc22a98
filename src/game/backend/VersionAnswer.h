// Reading the newest game version out of the server's answer for the statistics object.
#pragma once

#include <optional>
#include <string_view>

namespace floemark {

// The version of the statistics object's answer ({"objectId":"…",…,"version":"12"}), read
// as JSON: its "version" member, a text of a whole number, wherever it stands among the
// members. Nothing when the answer holds no such version.
std::optional<int> ReadServerVersion(std::string_view answer);

}  // namespace floemark
