// The start-up routine that runs at every load of the scene.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Manager.h"
#include "game/graphics/MapGenerator.h"
#include "game/tutorial/Tutorial.h"

namespace floemark {

engine::Routine Manager::IE_Start() {
    // 1. The screens' first state.
    if (UIBanned) UIBanned->SetActive(false);
    if (engine::GameObject* engineSound = scene().Find("AudioSpaceshipEngine"))
        shipAudioEngine = engineSound->GetComponent<engine::AudioSource>();
    if (canvasLoading) canvasLoading->gameObject().SetActive(true);
    if (windowUpdateGame) windowUpdateGame->SetActive(false);
    if (tutorial_CanvasSelectLanguage) tutorial_CanvasSelectLanguage->gameObject().SetActive(false);
    if (tutorial_CanvasAcceptPolicy) tutorial_CanvasAcceptPolicy->gameObject().SetActive(false);

    // 2. The requirement state of a fresh run.
    reqValues.assign(reqObject.size(), 0);
    reqValuesFake.assign(reqObject.size(), 0);
    _reqEnabled.assign(reqObject.size(), false);
    overLooseTimes = 0;

    // 3. Cached parts.
    if (fuelBar) {
        _fuelBarRect = dynamic_cast<engine::RectTransform*>(&fuelBar->transform());
        _fuelBarImage = fuelBar->GetComponent<engine::Image>();
    }
    mapGen = GetComponent<MapGenerator>();

    // 4. The menu's layers.
    if (canvasGame) canvasGame->gameObject().SetActive(false);
    if (canvasPanelInfo) canvasPanelInfo->gameObject().SetActive(true);
    if (canvasMenu) canvasMenu->gameObject().SetActive(true);
    if (canvasTutorial) canvasTutorial->gameObject().SetActive(true);
    if (windowEndGame) windowEndGame->SetActive(false);
    if (Tutorial::Instance) Tutorial::Instance->DisableAllTutorials();
    co_return;
}

}  // namespace floemark
