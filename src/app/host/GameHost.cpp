#include "app/host/GameHost.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "scene/GameScene.h"

namespace floemark {

namespace {
// Game time as a reader expects it: 10 after 600 frames, not 9.99999999998.
double Tidy(double seconds) { return std::round(seconds * 1e6) / 1e6; }
}  // namespace

GameHost::GameHost(HostOptions options)
    : options_(std::move(options)), scene_(BuildGameScene), engine_(scene_) {
    engine_.AddModule(physics_);
    engine::Application::SetHeadless(options_.headless);
    if (options_.hasSeed) engine::Random::InitState(options_.seed);
    engine::Time::Reset();
    if (options_.loadScene) scene_.Load();
}

GameHost::~GameHost() = default;

nlohmann::ordered_json GameHost::State() const {
    nlohmann::ordered_json j;
    j["frame"] = engine::Time::frameCount();
    double t = Tidy(engine::Time::timeAsDouble());
    if (t == std::floor(t) && std::fabs(t) < 9e15) j["time"] = static_cast<int64_t>(t);
    else j["time"] = t;
    for (const auto& w : stateWriters) w(j);
    return j;
}

}  // namespace floemark
