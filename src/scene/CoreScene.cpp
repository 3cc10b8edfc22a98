#include "assets/GameArt.h"
#include "assets/GameSound.h"
#include "assets/Soundtrack.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/backend/Parse.h"
#include "game/flow/Manager.h"
#include "game/graphics/MapGenerator.h"
#include "game/graphics/PixelPerfect.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/BonusGlobal.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Extensions.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/WindowsSystem.h"
#include "scene/SceneParts.h"

namespace floemark {

namespace {

engine::Ref<engine::AudioSource> Source(engine::GameObject& parent, const char* name, const engine::AudioClipRef& clip,
                                        float volume = 1, bool loop = false) {
    // Each sound gets a child object and a source of its own, so its clip, volume and loop setting
    // are independent of the others. The scene owns the object; the caller receives a reference to
    // the source.
    auto& o = parent.scene().CreateObject(name, &parent.transform());
    auto& s = o.AddComponent<engine::AudioSource>();
    s.clip = clip;
    s.volume = volume;
    s.loop = loop;
    return &s;
}

void BuildSound(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    const GameSound& sound = GameSound::Get();
    auto& host = scene.CreateObject("Audio");
    Audio& a = host.AddComponent<Audio>();
    a.audioDoorOpen = Source(host, "AudioDoorOpen", sound.DoorOpen());
    a.audioDoorClose = Source(host, "AudioDoorClose", sound.DoorClose());
    a.audioClick = Source(host, "AudioClick", sound.Click());
    a.audioCollect = Source(host, "AudioCollect", sound.Collect());
    a.audioConfirm = Source(host, "AudioConfirm", sound.Confirm());
    a.audioAsteroidHit = Source(host, "AudioAsteroidHit", nullptr);
    a.audioTyping = Source(host, "AudioTyping", sound.Typing());
    a.audioSteam = Source(host, "AudioSteam", sound.Steam());
    a.audioCoins = Source(host, "AudioCoins", sound.Coins());
    a.audioHitBig = Source(host, "AudioHitBig", sound.HitBig());
    a.audioHitSmall = Source(host, "AudioHitSmall", sound.HitSmall());
    a.audioShieldActivate = Source(host, "AudioShieldActivate", sound.ShieldActivate());
    a.audioShieldDeactivate = Source(host, "AudioShieldDeactivate", sound.ShieldDeactivate());
    a.audioShieldHit = Source(host, "AudioShieldHit", sound.ShieldHit());
    a.audioReward = Source(host, "AudioReward", sound.Reward());
    a.audioExplosion = Source(host, "AudioExplosion", sound.Explosion());
    a.audioWrong = Source(host, "AudioWrong", sound.Wrong());
    // The engine hum, found by its name at start-up and driven by the game manager.
    a.audioSpaceshipEngine = Source(host, "AudioSpaceshipEngine", sound.EngineLoop(), 1, true);
    a.audioSpaceshipEngine->Play();
    a.clipTyping = sound.Typing();
    auto& crashes = a.audioAsteroidHit->gameObject().AddComponent<AudioAsteroidHit>();
    crashes.audioClips.assign(sound.AsteroidCrashes().begin(), sound.AsteroidCrashes().end());
    parts.audio = &a;

    // The music survives reloads; the copy each reload builds removes itself.
    auto& music = scene.CreateObject("AudioSoundtrack");
    auto& source = music.AddComponent<engine::AudioSource>();
    source.volume = 0.5f;
    auto& soundtrack = music.AddComponent<AudioSoundtrack>();
    soundtrack.audioSource = &source;
    // Tracks take a while to render: each is made when first played, the rest meanwhile
    // in the background.
    soundtrack.SoundtrackClips.assign(Soundtrack::kTracks, nullptr);
    if (engine::Application::isHeadless()) {
        soundtrack.trackLoader = [](int i, const engine::StopToken&) { return Soundtrack::Silent(i); };
    } else {
        // Made here, on the main thread, before any worker that renders into it: the
        // tracks outlive every worker.
        Soundtrack& tracks = Soundtrack::Get();
        soundtrack.trackLoader = [&tracks](int i, const engine::StopToken& stop) { return tracks.Track(i, stop); };
    }
    soundtrack.loadInBackground = !engine::Application::isHeadless();
}

}  // namespace

void BuildCore(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
    // The world is drawn one art pixel to one screen block at any window size; the
    // interface's canvases draw over it at the screen's own resolution.
    auto& pixels = camera.AddComponent<PixelPerfect>();
    // The palette pass, when on, keeps the world in the game's own colours.
    pixels.palette = GameArt::Get().GamePalette().picture;
    pixels.lowRes = true;
    pixels.height = 270;
    pixels.widthFromScreen = true;

    auto& game = scene.CreateObject("Game");
    parts.game = &game;
    parts.global = &game.AddComponent<Global>();
    parts.parse = &game.AddComponent<Parse>();
    game.AddComponent<Korvanti::Extensions>();
    parts.language = &game.AddComponent<Language>();
    parts.manager = &game.AddComponent<Manager>();
    game.AddComponent<MapGenerator>();
    parts.spaceship = &game.AddComponent<Spaceship>();
    game.AddComponent<BonusGlobal>();
    game.AddComponent<Leaderboard>();
    parts.tutorial = &game.AddComponent<Tutorial>();
    BuildSound(parts);
    ConnectCore(parts);
}

void ConnectCore(SceneParts& parts) {
    engine::Ref<Global> global(parts.global);
    engine::Ref<Manager> manager(parts.manager);
    engine::Ref<Tutorial> tutorial(parts.tutorial);
    parts.language->keepChoice = [global, manager](const std::string& code) {
        if (global && global->player) global->player->lang = code;
        // During start-up the record is still being put together; it is saved at its end.
        if (global && manager && manager->startFinished) global->SavePlayer(true);
    };
    parts.language->rewriteScreens = [manager] {
        // With a code outside the eight and no table yet there is nothing to show: the
        // panel keeps its words (the switch reported the unknown code).
        if (manager && manager->textPanelInfo)
            if (const std::string* selectMission = Language::text.Get("menu_selectmission"))
                manager->textPanelInfo->SetText(*selectMission);
    };
    parts.global->restoredFromServer = [tutorial] {
        if (tutorial) tutorial->DisableTutorialsAfterCloudReload();
    };
}

void ConnectWindows(SceneParts& parts) {
    if (!parts.tutorial) return;
    for (WindowsSystem* window : parts.scene.FindObjectsOfType<WindowsSystem>(true))
        parts.tutorial->FollowWindow(*window);
}

}  // namespace floemark
