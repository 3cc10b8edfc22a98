// A button that opens a fixed web link in the device's browser.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace floemark {

class OpenWebsite : public engine::Component {
public:
    std::string url;  // set by the scene

    // Bound to the button's press.
    void OpenUrl();
};

}  // namespace floemark
