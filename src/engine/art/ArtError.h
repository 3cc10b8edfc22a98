// Where a picture or palette text goes wrong: the line and column (both from 1) of the
// first fault and what is wrong there.
#pragma once

#include <string>

namespace engine {

struct ArtError {
    int line = 0;
    int column = 0;
    std::string what;

    std::string ToString() const {
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    }
};

}  // namespace engine
