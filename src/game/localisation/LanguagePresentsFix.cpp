/*
 * Start clears the text's alpha and launches a wait on Language::isSet; each later enable launches
 * it again until shown_ records that the wait has finished.
 */
#include "game/localisation/LanguagePresentsFix.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localisation/Language.h"

namespace floemark {

void LanguagePresentsFix::Start() {
    if (auto* t = GetComponent<engine::Text>()) t->SetColor({1, 1, 1, 0});
    StartRoutine(ShowWhenSet());
}

void LanguagePresentsFix::OnEnable() {
    // The first enable comes before Start, which begins the wait itself.
    if (started() && !shown_) StartRoutine(ShowWhenSet());
}

engine::Routine LanguagePresentsFix::ShowWhenSet() {
    co_await engine::Until([] { return Language::isSet; });
    if (auto* t = GetComponent<engine::Text>()) t->SetColor(engine::Color::White());
    // Set even when no Text is found, so later enables start no further wait.
    shown_ = true;
}

}  // namespace floemark
