// The start of a returning player as a whole: a stored record text and the server's
// answers together, through an HTTP client that answers each request in turn from the
// input. The input is cut at every byte 0xFF: the first piece is the stored text, each
// later one answers the next request. An answer's first byte says what it is (0: the
// connection was refused, 1: the exchange failed, 2: status 200, 3: status 500, else
// 404); the rest is its body, in which "$DEVICE" stands for this device's identifier.
// Requests past the last answer fail. The start must end (at the menu, or banned), with
// a record the game can play, that is this device's own, and that is the stored one when
// no answer holds a record of this device.
#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayableRecord.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/audio/Audio.h"
#include "game/backend/Parse.h"
#include "game/flow/Manager.h"
#include "game/flow/ProcessState.h"
#include "game/localisation/Language.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Extensions.h"

namespace {

constexpr int kMostFrames = 20 * 60;  // the start's three seconds, and then some

class ScriptedHttp final : public engine::Http {
public:
    explicit ScriptedHttp(std::vector<engine::HttpResponse> answers) : answers_(std::move(answers)) {}
    engine::Task<engine::HttpResponse> Send(engine::HttpRequest) override {
        if (next_ >= answers_.size())
            return engine::Task<engine::HttpResponse>::Done(Failure(engine::HttpError::Other, "no more answers"));
        return engine::Task<engine::HttpResponse>::Done(answers_[next_++]);
    }
    void SetTimeout(std::chrono::milliseconds) override {}
    void WaitIdle() override {}

private:
    std::vector<engine::HttpResponse> answers_;
    size_t next_ = 0;
};

std::vector<std::string> Pieces(std::string_view input) {
    std::vector<std::string> out(1);
    for (char c : input) {
        if (static_cast<unsigned char>(c) == 0xFF) out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

void Replace(std::string& text, std::string_view what, std::string_view with) {
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
}

// Every record object an answer holds (a query's results, or the object itself), as JSON.
void RecordsIn(const std::string& body, std::vector<nlohmann::json>& out) {
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return;
    if (auto r = j.find("results"); r != j.end() && r->is_array()) {
        for (auto& e : *r)
            if (e.is_object()) out.push_back(e);
        return;
    }
    out.push_back(j);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    floemark::Manager::ownVersionForTests = INT_MAX;  // never an outdated build
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> pieces = Pieces(fuzz::Text(data, size));
    if (pieces.size() > 64) return 0;

    engine::Platform::Reset();
    floemark::ResetProcessState();
    engine::Platform::Provide(engine::KeyValueStore::InMemory());
    auto device = std::make_unique<engine::Device>(std::filesystem::path());
    device->SetLoopbackCounts(true);
    const std::string own = device->uniqueIdentifier();
    engine::Platform::Provide(std::move(device));
    engine::GameConfig config;
    config.playersUrl = "http://127.0.0.1:9/parse/classes/Player";
    config.statisticsUrl = "http://127.0.0.1:9/parse/classes/Statistics";
    config.statisticsId = "stats";
    engine::Platform::Provide(config);

    std::vector<engine::HttpResponse> answers;
    std::vector<nlohmann::json> records;
    for (size_t i = 1; i < pieces.size(); ++i) {
        engine::HttpResponse r;
        const unsigned kind = pieces[i].empty() ? 0 : static_cast<unsigned char>(pieces[i][0]) % 5;
        std::string body = pieces[i].empty() ? std::string() : pieces[i].substr(1);
        Replace(body, "$DEVICE", own);
        if (kind == 0) r = engine::Http::Failure(engine::HttpError::ConnectFailed, "refused");
        else if (kind == 1) r = engine::Http::Failure(engine::HttpError::Other, "cut off");
        else {
            r.status = kind == 2 ? 200 : kind == 3 ? 500 : 404;
            r.body = body;
            RecordsIn(body, records);
        }
        answers.push_back(std::move(r));
    }
    engine::Platform::Provide(std::make_unique<ScriptedHttp>(std::move(answers)));

    engine::KeyValueStore& store = engine::Platform::store();
    store.SetInt(floemark::Global::kIntroKey, 1);
    if (!pieces[0].empty()) store.SetString(floemark::Global::kPlayerSaveKey, pieces[0]);
    floemark::Global::waitForStoredProfileForTests = false;
    floemark::Parse::isInternetAvailable = true;

    bool ended = false;
    {
        testing_support::TestWorld world;
        floemark::Global* global = nullptr;
        floemark::Manager* manager = nullptr;
        {
            engine::Scene::BuildScope build(world.scene);
            engine::GameObject& game = world.scene.CreateObject("Game");
            global = &game.AddComponent<floemark::Global>();
            game.AddComponent<floemark::Parse>();
            game.AddComponent<floemark::Korvanti::Extensions>();
            game.AddComponent<floemark::Language>();
            manager = &game.AddComponent<floemark::Manager>();
            game.AddComponent<floemark::Spaceship>();
            game.AddComponent<floemark::Tutorial>();
            world.scene.CreateObject("Audio").AddComponent<floemark::Audio>();
        }
        for (int frame = 0; frame < kMostFrames && !manager->startFinished; ++frame) world.Step();
        ended = manager->startFinished;
        FUZZ_CHECK(ended, "the start ends, at the menu or with the ban");
        const floemark::Global::Player& p = *global->player;
        fuzz::CheckPlayable(p);
        FUZZ_CHECK(floemark::Global::HasUsableId(p) || p.objectId.empty(),
                   "the record has an identity or is being made");

        // Records of other devices the answers held: none of them becomes this device's.
        floemark::Global::Player stored;
        const bool hasStored = floemark::ReadPlayerText(pieces[0], stored) && floemark::Global::HasUsableId(stored);
        bool ownOnServer = false;
        std::set<std::string> theirs, mine;
        for (const nlohmann::json& r : records) {
            auto id = r.find("objectId");
            auto dev = r.find("deviceId");
            const bool isOwn = dev != r.end() && dev->is_string() && dev->get<std::string>() == own;
            ownOnServer = ownOnServer || isOwn;
            if (id == r.end() || !id->is_string()) continue;
            if (isOwn) mine.insert(id->get<std::string>());
            else if (dev != r.end()) theirs.insert(id->get<std::string>());
        }
        // (A server that gives one identity to both is believed for this device's own.)
        for (const std::string& id : mine) theirs.erase(id);
        if (!(hasStored && p.objectId == stored.objectId))
            FUZZ_CHECK(!theirs.contains(p.objectId), "another device's server record is never taken as this one's");
        if (p.objectId != "LOCAL" && !p.objectId.empty() && !(hasStored && p.objectId == stored.objectId))
            FUZZ_CHECK(p.deviceId == own, "a server record the device plays on is its own");

        // Without a record of this device on the server, the stored record is the one played.
        if (hasStored && !ownOnServer) {
            FUZZ_CHECK(p.level == stored.level, "the stored level is played when the server has none");
            FUZZ_CHECK(p.money == stored.money, "the stored coins are played when the server has none");
            FUZZ_CHECK(p.nickname == stored.nickname, "the stored name is played when the server has none");
        }
    }
    engine::Platform::Reset();
    return 0;
}
