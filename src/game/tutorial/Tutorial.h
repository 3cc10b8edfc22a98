// The feature hints: a hint canvas and, for most, the astronaut's typed speech, shown
// once per device when the player first reaches a feature. Which hints were opened and
// which closed is kept in the device's store; a profile restored from the server skips
// the hints its level has passed.
#pragma once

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
    engine::Routine IE_EnableAstronautCanvas(std::string text);
    void DisableAstronautCanvas();
    void ButtonTutorialEnd();
    void CheckSwitchTutorial();
    void DisableTutorialsAfterCloudReload();

private:
    engine::CanvasGroup* CanvasOf(int n) const;
};

}  // namespace floemark
