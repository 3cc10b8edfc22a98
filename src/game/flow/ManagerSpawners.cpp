// The spawners: what appears at the bottom of the field during a flight, where, when and
// how many. Each new object is carried upward by its own behaviour.
#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/flight/BackgroundMovement.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/graphics/MapGenerator.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"

namespace floemark {

using engine::GameObject;
using engine::Random;

namespace {

// Every spawned object sits at its place under its parent, at depth 0, unturned.
GameObject& Spawn(engine::Scene& scene, const engine::Template& t, engine::Transform* parent, float x, float y) {
    GameObject& o = scene.Instantiate(t, parent);
    o.transform().SetLocalPosition({x, y, 0});
    o.transform().SetLocalRotation(0);
    return o;
}

int PlayerLevel() { return Global::Instance ? Global::Instance->player->level : 0; }

// The asteroid templates a wave type draws from, and the longest gap between them.
struct WaveType {
    int firstIndex, endIndex;  // end excluded
    float rangeMax;
    int lengthEnd;  // the base length is drawn from 1 to this, excluded
};
constexpr std::array<WaveType, 3> kWaveTypes{{{0, 5, 0.1f, 15}, {6, 10, 0.2f, 10}, {11, 15, 0.3f, 5}}};

constexpr std::array<const char*, 3> kGemTags{"GemBlue", "GemRed", "GemGreen"};

void ShowWarning(GameObject* warning, const std::shared_ptr<engine::Sprite>& picture) {
    if (!warning) return;
    warning->SetActive(true);
    if (!picture) return;
    if (auto* image = warning->GetComponent<engine::Image>()) image->SetSprite(picture);
    else if (auto* sprite = warning->GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(picture);
}

// One asteroid of template `i` from the environment's list, at the bottom of the field.
void SpawnAsteroid(Manager& m, size_t i) {
    const std::vector<engine::Template>& list = m.environmentType == Environment::Hot    ? m.asteroidsMagma
                                                : m.environmentType == Environment::Cold ? m.asteroidsIce
                                                                                         : m.asteroids;
    if (i >= list.size() || !list[i]) return;
    const float x = Random::Range(-1.3f, 1.3f);
    GameObject& a = Spawn(m.scene(), list[i], m.asteroidParent.Get(), x, -2.7f);
    const float t = Random::Range(0.0f, 1.0f);
    // Hot rocks glow red, cold ones icy blue.
    if (m.environmentType != Environment::Normal)
        if (auto* sprite = a.GetComponent<engine::SpriteRenderer>())
            sprite->SetColor(m.environmentType == Environment::Hot ? engine::Color(1, t, t, 1)
                                                                   : engine::Color(t, 1, 1, 1));
}

}  // namespace

engine::Routine Manager::InstantiatePlanetsRoutine() {
    // Later planets are drawn in front of earlier ones.
    int layer = 5;
    while (true) {
        if (planet) {
            GameObject& p = Spawn(scene(), planet, planetParent.Get(), 0, 0);
            if (auto* move = p.GetComponent<BackgroundMovement>()) move->speed = Random::Range(0.0001f, 0.001f);
            if (mapGen) {
                mapGen->seed = Random::Range(0, 10000);
                if (auto* parts = p.GetComponent<PlanetCollectChilds>())
                    mapGen->GenerateMap(parts->textureRender.Get(), parts->textureMask.Get(),
                                        parts->textureShadow.Get(), parts->textureLight.Get(), false);
            }
            // A larger planet starts lower, so it rises into view from below.
            const int size = mapGen ? mapGen->mapSize : 0;
            const float x = Random::Range(-1.35f, 1.35f);
            p.transform().SetLocalPosition({x, static_cast<float>(size) / -100.0f - 2.4f, 0});
            if (auto* group = p.GetComponent<engine::SortingGroup>()) group->SetSortingOrder(layer);
            ++layer;
        }
        co_await engine::Seconds(static_cast<float>(Random::Range(20, 60)));
    }
}

engine::Routine Manager::InstantiateAsteroidsRoutine() {
    // Denser with the level: every 0.5 to 1.5 s at first, down to 0.1 to 0.5 s.
    const float level = static_cast<float>(PlayerLevel());
    const float waitMin = std::max(0.5f - level / 1000.0f, 0.1f);
    const float waitMax = std::max(1.5f - level / 1000.0f, 0.5f);
    while (true) {
        const int i = Random::Range(0, static_cast<int>(asteroids.size()));
        SpawnAsteroid(*this, static_cast<size_t>(i));
        co_await engine::Seconds(Random::Range(waitMin, waitMax));
    }
}

engine::Routine Manager::InstantiateAsteroidsWaveRoutine() {
    const int level = PlayerLevel();
    if (level < 55) co_return;
    // The level's own generator: its waves come at the same moments, in the same types,
    // every time it is flown from the start.
    engine::SeededRandom w(level);
    while (true) {
        // A wave starts with one chance in thirty a second.
        while (w.Next(0, 30) != 1) co_await engine::Seconds(1);
        const int waveType = w.Next(0, 3);
        const WaveType& type = kWaveTypes[static_cast<size_t>(waveType)];
        const float extra = Random::Range(0.0f, static_cast<float>(level / 100));
        const std::shared_ptr<engine::Sprite> picture =
            static_cast<size_t>(waveType) < sprite_warningAsteroidWave.size()
                ? sprite_warningAsteroidWave[static_cast<size_t>(waveType)]
                : nullptr;
        ShowWarning(obj_warningAsteroidWave.Get(), picture);
        const int n = w.Next(1, type.lengthEnd);
        const float waveLength =
            engine::Time::time() + static_cast<float>(static_cast<int>(extra)) + static_cast<float>(n);
        while (true) {
            const int i = Random::Range(type.firstIndex, type.endIndex);
            if (engine::Time::time() > waveLength) break;
            SpawnAsteroid(*this, static_cast<size_t>(i));
            co_await engine::Seconds(Random::Range(0.0f, type.rangeMax));
        }
        if (obj_warningAsteroidWave) obj_warningAsteroidWave->SetActive(false);
        co_await engine::Seconds(static_cast<float>(Random::Range(5, 10)));
    }
}

void Manager::SpawnFuel() {
    if (!fuelPrefab) return;
    Spawn(scene(), fuelPrefab, collectiblesParent.Get(), Random::Range(-0.9f, 0.9f), -4);
}

engine::Routine Manager::InstantiateFuelRoutine() {
    // Two latches: one pickup when the tank falls below F + 60, a second below F + 20,
    // each once until the tank has been refilled above its mark.
    bool canSpawnFuel = false, canSpawnFuel2 = false;
    while (true) {
        co_await Global::wait;
        if (!canControlUpDownMovement) continue;
        const float f = Spaceship::Selected().Fuel;
        if (fuelCurrent < f + 60 && !canSpawnFuel) {
            SpawnFuel();
            canSpawnFuel = true;
        } else if (fuelCurrent > f + 60) {
            canSpawnFuel = false;
        }
        if (fuelCurrent < f + 20 && !canSpawnFuel2) {
            SpawnFuel();
            canSpawnFuel2 = true;
        } else if (fuelCurrent > f + 20) {
            canSpawnFuel2 = false;
        }
    }
}

engine::Routine Manager::InstantiateCollectibleRoutine() {
    // The whole mission's gems at once: the required ones and 2 x Speed spare, spread from
    // just below the field down to where the rig will be at the end of the mission.
    const float speed = Spaceship::Selected().Speed;
    const float k = static_cast<float>(targetKilometers);
    std::array<bool, 3> reqb{};
    for (size_t i = 0; i < kGemTags.size() && i < reqValues.size(); ++i) {
        if (reqValues[i] <= 0) continue;
        reqb[i] = true;
        if (i >= reqCollectible.size() || !reqCollectible[i]) continue;
        for (int j = 0; static_cast<float>(j) < static_cast<float>(reqValues[i]) + 2 * speed; ++j) {
            const float x = Random::Range(-0.9f, 0.9f);
            const float y = Random::Range(-3.0f, (k - 3000 * speed) / -1000 / speed);
            Spawn(scene(), reqCollectible[i], collectiblesParent.Get(), x, y);
        }
    }
    // Gems of a colour that is complete vanish at once.
    while (true) {
        bool open = false;
        for (size_t i = 0; i < reqb.size(); ++i) {
            if (!reqb[i]) continue;
            if (i < reqValues.size() && reqValues[i] <= 0) {
                reqb[i] = false;
                for (GameObject* gem : scene().FindGameObjectsWithTag(kGemTags[i]))
                    if (auto* c = gem->GetComponent<CollectiblesMovement>(); c && !c->collected)
                        c->DestroyCollectible();
            } else {
                open = true;
            }
        }
        if (!open) co_return;
        co_await Global::wait;
    }
}

engine::Routine Manager::InstantiateCollectibleIceRoutine() {
    while (true) {
        if (reqCollectible.size() > 3 && reqCollectible[3])
            Spawn(scene(), reqCollectible[3], collectiblesParent.Get(), Random::Range(-0.9f, 0.9f), -2.7f);
        co_await engine::Until([] { return !IceBehaviour::Instance || IceBehaviour::Instance->durability < 80; });
        co_await engine::Seconds(static_cast<float>(Random::Range(3, 13)));
    }
}

void Manager::DeleteAllObjects() {
    for (const char* tag : {"Planet", "Asteroid", "IceFragment", "Collectible", "GemBlue", "GemRed", "GemGreen"})
        for (GameObject* o : scene().FindGameObjectsWithTag(tag)) scene().Destroy(o);
}

}  // namespace floemark
