// Types a text out letter by letter with a typing sound, pausing longer at punctuation:
// the astronaut's speech, the intro story and the end-of-run summary.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace floemark {

class ShowTypedText : public engine::Component {
public:
    std::string s;
    engine::RoutineHandle showHandle;
    engine::Ref<engine::Text> text;
    bool isShown = false;

    void OnEnable() override;
    // Types `t`; "#" is a half-second pause and never shown.
    void Show(const std::string& t);
    // The words being typed, whole at once (a tap on them asks for it): the typing stops
    // and they stand as they would once typed out.
    void ShowWhole();
    engine::Routine ShowRoutine(std::string t, float time);
};

}  // namespace floemark
