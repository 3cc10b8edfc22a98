// Messages for the developer on the console (standard error). The game writes no log
// files; a message that must reach the player goes on screen instead.
#pragma once

#include <string_view>

namespace engine {

class Console {
public:
    static void Info(std::string_view message);
    static void Warn(std::string_view message);
    // Silences the console for tests that provoke warnings on purpose.
    static void SetQuiet(bool quiet);
};

}  // namespace engine
