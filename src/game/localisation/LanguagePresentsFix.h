// Keeps a text invisible until a language table is active, so that the words it was
// built with never flash on screen (the title's "presents:" line); then it shows it fully
// opaque in one step. Put it next to the text's LanguageText.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace floemark {

class LanguagePresentsFix : public engine::Component {
public:
    void Start() override;
    // A text hidden before its table came resumes the wait when it is shown again;
    // otherwise it would stay invisible for good.
    void OnEnable() override;

private:
    engine::Routine ShowWhenSet();
    bool shown_ = false;
};

}  // namespace floemark
