/*
 * Turns SDL controller events into per-pad state: two stick values, the held keys and the open
 * handle, in a Pad found by instance id. Presses also go into keysDown_, shared by the pads, until
 * TakeKeysDown empties it. Stick values stay raw and become pushes only in DriveOf, so a changed
 * deadZone applies at the next read.
 */
#include "engine/input/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

std::optional<Key> KeyOfButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Enter;
        case SDL_CONTROLLER_BUTTON_B: return Key::Back;
        default: return std::nullopt;
    }
}

void AddOnce(std::vector<Key>& keys, Key k) {
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
}

}  // namespace

GameControllers::~GameControllers() {
    for (Pad& p : pads_)
        if (p.handle) SDL_GameControllerClose(p.handle);
}

float GameControllers::StickPush(int raw, float deadZone) {
    // Both halves of the throw reach 1: 32767 up, 32768 down.
    float v = raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
    // Capped below 1 so that the division by 1 - zone stays finite.
    float zone = std::clamp(deadZone, 0.0f, 0.99f);
    float a = std::fabs(v);
    if (a <= zone) return 0;
    // Stretches what lies beyond the zone to 0 .. 1: with a zone of 0.25, half a throw gives 0.25
    // / 0.75, about 0.33.
    float push = std::min(1.0f, (a - zone) / (1 - zone));
    return v < 0 ? push : -push;  // SDL counts down as positive
}

void GameControllers::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; the pad's instance id names it from now on.
            // Nothing to open before SDL's controller part runs (a test's made-up event).
            if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) break;
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) break;
            int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            Pad& p = PadOf(id);
            // A pad already known under this id may hold another handle; that one is closed before
            // it is replaced.
            if (p.handle && p.handle != c) SDL_GameControllerClose(p.handle);
            p.handle = c;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: Removed(e.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION: {
            int axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY    ? kLeftY
                       : e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY ? kRightY
                                                                    : -1;
            if (axis >= 0) PadOf(e.caxis.which).axis[axis] = e.caxis.value;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto key = KeyOfButton(e.cbutton.button);
            if (!key) break;
            Pad& p = PadOf(e.cbutton.which);
            if (e.type == SDL_CONTROLLERBUTTONUP) {
                std::erase(p.held, *key);
            } else if (std::find(p.held.begin(), p.held.end(), *key) == p.held.end()) {
                // Reached only if the key was not yet held on this pad, so a repeated down event
                // is no new press.
                p.held.push_back(*key);
                AddOnce(keysDown_, *key);
            }
            break;
        }
        default: break;
    }
}

std::vector<Key> GameControllers::TakeKeysDown() {
    std::vector<Key> out = std::move(keysDown_);
    // A moved-from vector has no promised contents; clearing makes it surely empty.
    keysDown_.clear();
    return out;
}

std::vector<Key> GameControllers::keysHeld() const {
    std::vector<Key> out;
    for (const Pad& p : pads_)
        for (Key k : p.held) AddOnce(out, k);
    return out;
}

void GameControllers::LetGo() {
    for (Pad& p : pads_) {
        std::fill(std::begin(p.axis), std::end(p.axis), int16_t{0});
        p.held.clear();
    }
}

// Adds a pad without a handle for an id not seen before. The reference holds only until pads_ next
// grows or shrinks.
GameControllers::Pad& GameControllers::PadOf(int32_t id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back(Pad{});
    pads_.back().id = id;
    return pads_.back();
}

void GameControllers::Removed(int32_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    if (it->handle) SDL_GameControllerClose(it->handle);
    // Its sticks and held keys go with the entry, while presses already in keysDown_ remain to be
    // taken.
    pads_.erase(it);
}

KeyboardFingers::Drive GameControllers::DriveOf(Axis axis) const {
    KeyboardFingers::Drive d;
    for (const Pad& p : pads_) {
        float push = StickPush(p.axis[axis], deadZone);
        // Compared by size with the sign kept: 0.4 and -0.7 give -0.7, and on a tie the earlier
        // pad stays.
        if (std::fabs(push) > std::fabs(d.push)) d.push = push;
    }
    d.held = d.push != 0;
    return d;
}

}  // namespace engine
