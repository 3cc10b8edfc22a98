/*
 * Answers key queries by searching the current frame's key lists, so a key not listed reads as
 * false.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(Key k) {
    return std::find(frame_.keysDown.begin(), frame_.keysDown.end(), k) != frame_.keysDown.end();
}

bool Input::GetKey(Key k) {
    return std::find(frame_.keysHeld.begin(), frame_.keysHeld.end(), k) != frame_.keysHeld.end();
}

}  // namespace engine
