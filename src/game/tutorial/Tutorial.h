// The feature hints: a hint canvas and, for most, the astronaut's typed speech, shown
// once per device when the player first reaches a feature. Which hints were opened and
// which closed is kept in the device's store; a profile restored from the server skips
// the hints its level has passed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace floemark {

class ShowTypedText;
class WindowsSystem;

class Tutorial : public engine::Component {
public:
    static inline Tutorial* Instance = nullptr;
    std::vector<engine::Ref<engine::CanvasGroup>> tutorialCanvas;  // by tutorial number, 0 to 11
    bool canBeCheckedAgain = true;
    engine::Ref<engine::CanvasGroup> canvasTutorialAstronaut;
    engine::Ref<ShowTypedText> tutorialAstronautText;
    engine::Ref<engine::GameObject> tutorialAstronautTapToContinue;

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    static bool HasKey(int id, const std::string& type);
    static void SetKey(int id, const std::string& type);
    static void SetDone(int id);
    static std::string KeyOf(int id, const std::string& type) { return "tutorial" + std::to_string(id) + type; }

    void EnableTutorialCanvas(int tutorialNumber);
    void DisableTutorialCanvas(int tutorialNumber);
    void DisableAllTutorials();
    void EnableAstronautCanvas(const std::string& text);
    engine::Routine EnableAstronautCanvasRoutine(std::string text);
    void DisableAstronautCanvas();
    void ButtonTutorialEnd();
    void CheckSwitchTutorial();
    // Makes `window`'s toggles by the player move the hints on (CheckSwitchTutorial).
    void FollowWindow(WindowsSystem& window);
    void DisableTutorialsAfterCloudReload();

    // A hint the game opens when the player reaches its feature, with the astronaut's
    // words: shown at once when no other hint waits for its confirmation, else after the
    // ones offered before it, one at a time in the order they came. `onOpen` runs as it
    // shows (a booster's gift): once, since only a shown hint is marked open.
    void OfferHint(int n, std::string speech, std::function<void()> onOpen = {});
    // Hints still waiting for their turn are let go (a flight starts): the next time the
    // player reaches their features they are offered again.
    void DropWaitingHints() { waiting_.clear(); }
    // A hint other than 1 is up, waiting for its confirmation.
    static bool AHintWaitsForConfirmation();

private:
    struct WaitingHint {
        int n;
        std::string speech;
        std::function<void()> onOpen;
    };
    engine::CanvasGroup* CanvasOf(int n) const;
    void OpenHint(WaitingHint hint);
    std::vector<WaitingHint> waiting_;
};

}  // namespace floemark
