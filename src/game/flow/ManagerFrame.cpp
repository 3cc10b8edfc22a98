// The game manager's creation, its per-frame step and the fuel gauge.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/flow/Missions.h"
#include "game/profile/Global.h"
#include "game/profile/NumberFormat.h"
#include "game/progression/Spaceship.h"
#include "game/ui/Settings.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

using engine::Input;
using engine::Time;

void Manager::Awake() { Instance = this; }

void Manager::Start() {
    Time::SetTargetFrameRate(60);
    StartRoutine(StartUpRoutine());
}

void Manager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Color Manager::ColorT(float r, float g, float b, float a) { return {r / 255, g / 255, b / 255, a / 255}; }

void Manager::ExitGame() { engine::Application::Quit(); }

void Manager::Log(const std::string& msg) {
    if (!log) {
        engine::GameObject* o = scene().FindWithTag("Log");
        if (o) log = o->GetComponent<engine::Text>();
    }
    if (log) log->SetText(log->text() + "\n" + msg);
}

int Manager::MissionLength(int level) { return MissionKilometres(level); }

void Manager::Update() {
    const float dt = Time::deltaTime();

    // 1. A touch that began in this frame.
    if (Input::touchCount() > 0) TouchedDown = Input::GetTouch(0).phase == engine::TouchPhase::Began;

    // 2. The kilometre counter.
    // The number only while the player steers; a dash at take-off, docking and the end.
    if (kilometersCounterLabel)
        kilometersCounterLabel->SetText(canControlUpDownMovement && currentKilometers > 0
                                            ? Global::FormatNumber(currentKilometers)
                                            : std::string("-"));

    // 3. The engine's pitch follows the speed: 0.4 at rest, 2.2 at full speed.
    if (shipAudioEngine && shipMaximumSpeed != 0)
        shipAudioEngine->pitch = shipCurrentSpeed / shipMaximumSpeed * 1.8f + 0.4f;
    else if (shipAudioEngine) shipAudioEngine->pitch = 0.4f;

    // 4. The back key asks to quit when no window is open.
    if (Input::backKeyDown() && windowExit && Global::Instance) {
        // The language window, over every dialog, answers the press itself.
        bool anyOpen = Settings::Instance && Settings::Instance->LanguageWindowShows();
        for (auto& w : Global::Instance->windows)
            if (w && w->isOpen) anyOpen = true;
        if (!anyOpen) {
            windowExit->SetActive(true);
            if (auto* w = windowExit->GetComponent<WindowsSystem>()) w->WindowChangeState();
        }
    }

    // 5.
    if (isEnd) return;

    // 6. The speed stays within 0 .. maximum.
    if (shipCurrentSpeed > shipMaximumSpeed) shipCurrentSpeed = shipMaximumSpeed < 0 ? 0 : shipMaximumSpeed;
    if (shipCurrentSpeed < 0) shipCurrentSpeed = 0;

    // 7. Kilometres, the environment and fuel, only while the player steers.
    if (canControlUpDownMovement) {
        const float speed = Spaceship::Selected().Speed;
        if (!isEndlessMode) {
            currentKilometers -= ((shipCurrentSpeed * dt) * kKilometresPerSpeed) * speed;
            if (IceBehaviour::Instance) {
                if (environmentType == Environment::Cold) IceBehaviour::Instance->AddDurability(dt);
                else if (environmentType == Environment::Hot) IceBehaviour::Instance->SubstractDurability(dt);
            }
        } else {
            currentKilometers += ((shipCurrentSpeed * dt) * kKilometresPerSpeed) * speed;
        }
        if (takeFuel) fuelCurrent -= dt * Spaceship::Selected().Fuel;
    }

    // 8. Burning resumes once a refill has passed 99.
    if (fuelCurrent > 99) takeFuel = true;

    // 9. A mission's counter stops at exactly 0: the arrival the flight waits for.
    if (currentKilometers < 0) currentKilometers = 0;

    // 10.
    FuelControl();
}

void Manager::FuelControl() {
    fuelPercent = fuelCurrent / fuelMax * 50;
    if (_fuelBarRect) {
        _fuelBarRect->SetSize({14, fuelPercent});
        _fuelBarRect->SetLocalPosition({0, (50 - fuelPercent) * -0.5f, 0});
    }
    fuelCurrentPercent = fuelCurrent / fuelMax * 100;
    if (fuelTextLeft) fuelTextLeft->SetText(Global::FormatNumber(fuelCurrentPercent) + "%");
    if (_fuelBarImage && fuelBarColor.size() >= 3)
        _fuelBarImage->SetColor(fuelCurrentPercent < 10   ? fuelBarColor[2]
                                : fuelCurrentPercent < 50 ? fuelBarColor[1]
                                                          : fuelBarColor[0]);
    if (fuelCurrent > fuelMax) fuelCurrent = fuelMax;
    if (fuelCurrent < 0) {
        // The gauge keeps what it drew from the value before the clamp.
        fuelCurrent = 0;
        EndGame();
    }
}

}  // namespace floemark
