#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/audio/Audio.h"
#include "game/backend/Parse.h"
#include "game/flow/Manager.h"
#include "game/graphics/MapGenerator.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Extensions.h"
#include "scene/SceneParts.h"

namespace floemark {

namespace {

engine::Ref<engine::AudioSource> Source(engine::GameObject& parent, const char* name, float volume = 1,
                                        bool loop = false) {
    auto& o = parent.scene().CreateObject(name, &parent.transform());
    auto& s = o.AddComponent<engine::AudioSource>();
    s.volume = volume;
    s.loop = loop;
    return &s;
}

void BuildSound(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    auto& host = scene.CreateObject("Audio");
    Audio& a = host.AddComponent<Audio>();
    a.audioDoorOpen = Source(host, "AudioDoorOpen");
    a.audioDoorClose = Source(host, "AudioDoorClose");
    a.audioClick = Source(host, "AudioClick");
    a.audioCollect = Source(host, "AudioCollect");
    a.audioConfirm = Source(host, "AudioConfirm");
    a.audioAsteroidHit = Source(host, "AudioAsteroidHit");
    a.audioTyping = Source(host, "AudioTyping");
    a.audioSteam = Source(host, "AudioSteam");
    a.audioCoins = Source(host, "AudioCoins");
    a.audioHitBig = Source(host, "AudioHitBig");
    a.audioHitSmall = Source(host, "AudioHitSmall");
    a.audioShieldActivate = Source(host, "AudioShieldActivate");
    a.audioShieldDeactivate = Source(host, "AudioShieldDeactivate");
    a.audioShieldHit = Source(host, "AudioShieldHit");
    a.audioReward = Source(host, "AudioReward");
    a.audioExplosion = Source(host, "AudioExplosion");
    a.audioWrong = Source(host, "AudioWrong");
    // The engine hum, found by its name at start-up and driven by the game manager.
    a.audioSpaceshipEngine = Source(host, "AudioSpaceshipEngine", 1, true);
    a.audioAsteroidHit->gameObject().AddComponent<AudioAsteroidHit>();
    parts.audio = &a;

    // The music survives reloads; the copy each reload builds removes itself.
    auto& music = scene.CreateObject("AudioSoundtrack");
    auto& source = music.AddComponent<engine::AudioSource>();
    source.volume = 0.5f;
    music.AddComponent<AudioSoundtrack>().audioSource = &source;
}

}  // namespace

void BuildCore(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();

    auto& game = scene.CreateObject("Game");
    parts.game = &game;
    parts.global = &game.AddComponent<Global>();
    parts.parse = &game.AddComponent<Parse>();
    game.AddComponent<Korvanti::Extensions>();
    game.AddComponent<Language>();
    parts.manager = &game.AddComponent<Manager>();
    game.AddComponent<MapGenerator>();
    parts.spaceship = &game.AddComponent<Spaceship>();
    parts.tutorial = &game.AddComponent<Tutorial>();
    BuildSound(parts);
}

}  // namespace floemark
