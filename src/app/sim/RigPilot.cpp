#include "app/sim/RigPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/sim/SimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/IceBehaviour.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/tutorial/TutorialTarget.h"

namespace floemark {

namespace {

using engine::GameObject;
using engine::ScriptedInput;
using engine::Vector3;

// Targets of a tag that can still be taken.
std::vector<GameObject*> OpenTargets(engine::Scene& scene, const char* tag) {
    std::vector<GameObject*> out;
    scene.ForEachWithTag(tag, [&](GameObject& o) {
        auto* t = o.GetComponent<TutorialTarget>();
        if (!t || !t->collected) out.push_back(&o);
    });
    return out;
}

// Where along the tether x lies, as the rig counts it (0 the left ship, 1 the right).
float ShareOf(const SpaceshipController& rig, float x) {
    const float l = rig.shipLeft->position().x, r = rig.shipRight->position().x;
    return std::clamp((x - l) / (r - l), 0.0f, 1.0f);
}

// Tilts the tether so the ice slides toward `share` and levels it once there, with the
// ice at height `y`.
RigPilot::Aim Hold(const SpaceshipController& rig, float share, float y) {
    // The ice slides at the left ship's height minus the right one's, in shares a second.
    const float slide = std::clamp((rig.icePos - share) * -4.0f, -1.0f, 1.0f);
    const float left = slide * rig.icePos, right = left - slide;
    const float limit = SpaceshipController::kFollowLimit;
    return {std::clamp(y + left, -limit, limit), std::clamp(y + right, -limit, limit)};
}

GameObject* Nearest(engine::Scene& scene, const char* tag, Vector3 from) {
    GameObject* best = nullptr;
    float d = std::numeric_limits<float>::max();
    scene.ForEachWithTag(tag, [&](GameObject& o) {
        const float e = Vector3::Distance(o.transform().position(), from);
        if (e < d) {
            d = e;
            best = &o;
        }
    });
    return best;
}

float HalfWidth(const GameObject& o, float otherwise) {
    if (auto* s = o.GetComponent<engine::SpriteRenderer>())
        if (s->sprite()) return s->sprite()->size().x / 2;
    return otherwise;
}

// Something the ice should meet (weight above 0) or miss (below 0).
struct Pull {
    const char* tag;
    float weight;
};

// What the ice wants in a mission: the gems still missing, fuel as the tank empties, ice
// as the block wears.
std::vector<Pull> Wanted(const Manager& m) {
    std::vector<Pull> out;
    static const char* kGems[] = {"GemBlue", "GemRed", "GemGreen"};
    for (size_t j = 0; j < 3; ++j)
        if (j < m.reqValues.size() && m.reqValues[j] > 0 && (j >= m._reqEnabled.size() || m._reqEnabled[j]))
            out.push_back({kGems[j], 1.4f});
    const float tank = m.fuelMax > 0 ? m.fuelCurrent / m.fuelMax : 1;
    // An empty tank ends the run surer than a rock.
    if (tank < 0.8f) out.push_back({"Fuel", tank < 0.35f ? 3.0f : 1.2f});
    // Ice matters most near the least the mission accepts.
    const float least = m.reqValues.size() > 3 ? static_cast<float>(m.reqValues[3]) : 0;
    if (IceBehaviour::Instance && IceBehaviour::Instance->durability < 85)
        out.push_back({"AddIce", IceBehaviour::Instance->durability < least + 20 ? 2.0f : 0.8f});
    return out;
}

// The place along the tether that best keeps the ice from the rocks coming up at it (by
// their size and how soon they arrive) and puts it on what it wants; staying put breaks
// ties. `rockSign` 1 shuns the rocks, -1 seeks them.
float BestX(engine::Scene& scene, const SpaceshipController& rig, const std::vector<Pull>& wanted, float rockSign) {
    const Vector3 ice = rig.ice->position();
    const float l = rig.shipLeft->position().x, r = rig.shipRight->position().x;
    struct Thing {
        float x, below, reach, weight;
    };
    std::vector<Thing> things;
    scene.ForEachWithTag("Asteroid", [&](GameObject& rock) {
        const Vector3 p = rock.transform().position();
        const float below = ice.y - p.y;
        if (below < -0.4f || below > 3) return;
        things.push_back({p.x, below, HalfWidth(rock, 0.2f) + 0.35f, -1.5f * rockSign});
    });
    for (const Pull& w : wanted)
        scene.ForEachWithTag(w.tag, [&](GameObject& o) {
            auto* c = o.GetComponent<CollectiblesMovement>();
            if (c && c->collected) return;
            const Vector3 p = o.transform().position();
            const float below = ice.y - p.y;
            if (below < -0.2f || below > 4) return;
            things.push_back({p.x, below, HalfWidth(o, 0.15f) + 0.2f, w.weight});
        });
    // Only the places the ice can reach: its margin from both ships, at the size it has now.
    const float durability = IceBehaviour::Instance ? IceBehaviour::Instance->durability : 100;
    const float margin = SpaceshipController::IceMargin(durability);
    float bestX = ice.x, bestDanger = std::numeric_limits<float>::max();
    for (int i = 0; i <= 20; ++i) {
        const float x = l + (r - l) * (margin + (1 - 2 * margin) * static_cast<float>(i) / 20);
        float danger = std::fabs(x - ice.x) * 0.05f;
        for (const Thing& t : things) {
            const float dx = (x - t.x) / t.reach;
            danger -= t.weight * std::exp(-dx * dx) / (1 + std::max(t.below, 0.0f));
        }
        if (danger < bestDanger) {
            bestDanger = danger;
            bestX = x;
        }
    }
    return bestX;
}

}  // namespace

std::optional<RigPilot::Mode> RigPilot::ModeNamed(const std::string& w) {
    if (w == "targets") return Mode::Targets;
    if (w == "ice-targets") return Mode::IceTargets;
    if (w == "dodge") return Mode::Dodge;
    if (w == "fuel") return Mode::Fuel;
    if (w == "play") return Mode::Play;
    if (w == "crash") return Mode::Crash;
    return std::nullopt;
}

std::optional<RigPilot::Aim> RigPilot::AimNow(engine::Scene& scene, Mode mode) {
    SpaceshipController* rig = SpaceshipController::Instance;
    if (!rig || !rig->shipLeft || !rig->shipRight || !rig->ice) return std::nullopt;
    switch (mode) {
        case Mode::Targets: {
            // Each ship for the nearest target on its side; a side with none holds.
            float ys[2] = {0, 0};
            int side = 0;
            for (const engine::Transform* ship : {rig->shipLeft.Get(), rig->shipRight.Get()}) {
                const Vector3 at = ship->position();
                float best = std::numeric_limits<float>::max(), y = at.y;
                for (GameObject* t : OpenTargets(scene, "Target")) {
                    const Vector3 p = t->transform().position();
                    if ((p.x < 0) != (at.x < 0)) continue;
                    if (std::fabs(p.y - at.y) < best) {
                        best = std::fabs(p.y - at.y);
                        y = p.y;
                    }
                }
                ys[side++] = y;
            }
            return Aim{ys[0], ys[1]};
        }
        case Mode::IceTargets: {
            std::vector<GameObject*> open = OpenTargets(scene, "TargetIce");
            if (open.empty()) return Hold(*rig, rig->icePos, 0);
            const Vector3 p = open.front()->transform().position();
            return Hold(*rig, ShareOf(*rig, p.x), p.y);
        }
        case Mode::Fuel: {
            GameObject* fuel = Nearest(scene, "Fuel", rig->ice->position());
            const float x = fuel ? fuel->transform().position().x : 0;
            return Hold(*rig, ShareOf(*rig, x), 0);
        }
        case Mode::Dodge: return Hold(*rig, ShareOf(*rig, BestX(scene, *rig, {}, 1)), 0);
        case Mode::Play: {
            const std::vector<Pull> wanted = Manager::Instance ? Wanted(*Manager::Instance) : std::vector<Pull>{};
            return Hold(*rig, ShareOf(*rig, BestX(scene, *rig, wanted, 1)), 0);
        }
        case Mode::Crash: return Hold(*rig, ShareOf(*rig, BestX(scene, *rig, {}, -1)), 0);
    }
    return std::nullopt;
}

bool RigPilot::Steer() {
    ScriptedInput* input = driver_.host().scriptedInput();
    if (!input) return false;
    const std::optional<Aim> aim = AimNow(driver_.host().scene(), mode_);
    if (!aim) return false;
    input->Steer(ScriptedInput::Zone::Left, aim->left);
    input->Steer(ScriptedInput::Zone::Right, aim->right);
    return true;
}

void RigPilot::Release() {
    ScriptedInput* input = driver_.host().scriptedInput();
    if (!input) return;
    // Both fingers are lifted, whichever of them was down.
    const bool leftLifted = input->Release(ScriptedInput::Zone::Left);
    const bool rightLifted = input->Release(ScriptedInput::Zone::Right);
    const bool lifted = leftLifted || rightLifted;
    if (lifted) driver_.Frames(1);
}

}  // namespace floemark
