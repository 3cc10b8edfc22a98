// The grey covers of the game's own scene answer a tap wherever they were laid: the
// menu's buttons that the level has not opened (copies of the manager's template) and
// the flight's booster buttons with nothing in stock. Each plays the error sound and
// shows the not-unlocked note once.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/audio/Audio.h"
#include "game/flow/GameRun.h"
#include "game/ui/TextNotUnlocked.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

TEST(GreyCovers, EveryKindAnswersATapWithTheErrorSoundAndTheNote) {
    struct Case {
        const char* where;
        bool inFlight;
        const char* cover;
    };
    const Case cases[] = {
        {"the spaceship shop before level 50", false, "ButtonBuySpaceship/ButtonGrayed(Clone)"},
        {"a booster button in flight with none in stock", true, "ButtonBonusShield/ButtonGrayed"},
    };
    for (const Case& c : cases) {
        GameRun run(Profile(15));
        run.ToMenu();
        if (c.inFlight) run.FlyMission();
        auto notes = [&run] { return run.host().scene().FindObjectsOfType<TextNotUnlocked>().size(); };
        ASSERT_EQ(notes(), 0u) << c.where;
        ASSERT_EQ(run.Run(std::string("tap ") + c.cover), std::nullopt) << c.where;
        EXPECT_EQ(notes(), 1u) << c.where;
        EXPECT_TRUE(Audio::Get().audioWrong->isPlaying()) << c.where;
    }
}

}  // namespace
}  // namespace floemark
