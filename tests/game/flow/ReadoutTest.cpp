// The readout in the flight screen's corner: the speed, the level a second after steering
// starts, and in an endless run the part of the board the player is about to overtake,
// with the record mark once the best of all is passed.
#include <gtest/gtest.h>

#include "game/flow/GameRun.h"
#include "game/localisation/Language.h"
#include "game/ui/Leaderboard.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

// Best first and 10 000 km apart: entry i holds rank i + 1, so the texts expected in the tests can
// be read off by rank.
const std::vector<std::string> kBoard = {"50000", "40000", "30000", "20000", "10000"};

struct Readout : ::testing::Test {
    // The third argument is a fragment of the saved record in JSON; a levelendless of 0 is the
    // case of a player with no best yet.
    GameRun run{Profile(20, 0, R"("levelendless":0)")};
    Manager* m = nullptr;
    void SetUp() override {
        // The menu comes up first: m is null until the line after it, and the board has to be in
        // place before a test starts an endless run.
        run.ToMenu();
        m = &run.manager();
        Leaderboard::Instance->LeaderboardEndless.ListScore = kBoard;
    }
    float LevelAlpha() const { return m->levelLabel->color().a; }
    bool RecordMark() const { return m->levelLabel->transform().Find("RecordMark")->gameObject().activeSelf(); }
    // Holds the run at `km` (the rig stands still, steering stays on) for a few frames.
    void HoldAt(double km, int frames = 12) {
        // If the ship kept its speed, the distance would grow during the frames and a hold at
        // exactly 20000 would no longer test equality.
        m->shipCurrentSpeed = 0;
        m->currentKilometers = static_cast<float>(km);
        run.Frames(frames);
    }
};

// The number without a group, then the unit after a blank, as the speed at rest reads.
TEST_F(Readout, TheSpeedIsTheShipsSpeedTimesTheWholeHundredthsTimesTwoWithoutAGroup) {
    // The second factor is cut to whole hundredths before it is multiplied: 4.5 gives 450, and 1.5
    // x 450 x 2 = 1350. 4.999 gives 499, not 500, so the next line reads 1996.
    EXPECT_EQ(Manager::SpeedText(1.5f, 4.5f), "Speed: 1350 km/s");
    EXPECT_EQ(Manager::SpeedText(2, 4.999f), "Speed: 1996 km/s");
    EXPECT_EQ(Manager::SpeedText(1.25f, 0.01f), "Speed: 2.5 km/s");
    EXPECT_EQ(Manager::SpeedText(5, 8), "Speed: 8000 km/s");
    Language::SetLanguage("ru");
    EXPECT_EQ(Manager::SpeedText(5, 8), "Скорость: 8000 км/с");
    EXPECT_EQ(m->EndlessLeaderboardText(1), "1. 50 000 км");
    // The language is set by a static call, not on this run, so it is put back by hand. EXPECT,
    // unlike ASSERT, lets a failing test still get here.
    Language::SetLanguage("en");
}

TEST_F(Readout, TheRankingTextNamesTheScoreToBeatLastWithTheTwoAheadOfIt) {
    // The argument is the rank of the score to beat: 5 lists ranks 3 to 5, while 2 and 1 have
    // fewer scores ahead of them and give shorter texts.
    EXPECT_EQ(m->EndlessLeaderboardText(5), "3. 30 000 km\n4. 20 000 km\n5. 10 000 km");
    EXPECT_EQ(m->EndlessLeaderboardText(2), "1. 50 000 km\n2. 40 000 km");
    EXPECT_EQ(m->EndlessLeaderboardText(1), "1. 50 000 km");
    Leaderboard::Instance->LeaderboardEndless.ListScore = {"1234567", "900"};
    EXPECT_EQ(m->EndlessLeaderboardText(2), "1. 1 234 567 km\n2. 900 km");
}

TEST_F(Readout, AMissionShowsTheLevelASecondAfterSteeringFadingInOverASecondWhileTheSpeedFadesOut) {
    run.OpenMission();
    ASSERT_EQ(run.Run("tap WindowBeforeStartButton"), std::nullopt);
    run.Frames(30);
    EXPECT_EQ(m->speedLabel->color().a, 1);
    EXPECT_EQ(m->speedLabel->text().rfind("Speed: ", 0), 0u);
    EXPECT_NE(m->speedLabel->text(), "Speed: 0km/s") << "rewritten as the rig speeds up";
    ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
    EXPECT_EQ(m->levelLabel->text(), "Level 20");
    // Sixty frames make a second. 55 frames stop just short of the fade; 35 more make 90, half a
    // second into it, hence the 0.5 on both labels.
    run.Frames(55);
    EXPECT_EQ(LevelAlpha(), 0) << "still the speed, a second after steering starts";
    run.Frames(35);
    EXPECT_NEAR(LevelAlpha(), 0.5f, 0.1f);
    EXPECT_NEAR(m->speedLabel->color().a, 0.5f, 0.1f);
    // One cross-fade: every frame of it, what the speed loses the level gains.
    for (int frame = 0; frame < 40; ++frame) {
        // The 40 frames run from the middle of the fade to past its end, so the sum is checked
        // while the labels change and once they have settled.
        EXPECT_NEAR(m->speedLabel->color().a + LevelAlpha(), 1, 1e-4f) << "frame " << frame;
        run.Frames(1);
    }
    EXPECT_GE(LevelAlpha(), 1);
    EXPECT_FALSE(RecordMark());
}

TEST_F(Readout, AnEndlessRunFollowsTheBoardAsThePlayerPassesItsDistances) {
    ASSERT_EQ(run.Run("tap ButtonEndless"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
    EXPECT_EQ(m->levelLabel->text(), "3. 30 000 km\n4. 20 000 km\n5. 10 000 km") << "no best yet: behind the last";
    // A second of waiting and a second of fading take 120 frames; ten are to spare. At 100 km no
    // score is passed yet.
    HoldAt(100, 130);  // through the fade
    // 15000 beats the 10 000 of rank 5, so rank 4 becomes the score to beat and the window moves
    // up by one.
    HoldAt(15000);
    EXPECT_EQ(m->levelLabel->text(), "2. 40 000 km\n3. 30 000 km\n4. 20 000 km");
    HoldAt(20000);
    EXPECT_EQ(m->levelLabel->text(), "2. 40 000 km\n3. 30 000 km\n4. 20 000 km") << "equal is not passed";
    // Half a kilometre is held exactly by a float of this size, so this is the smallest kind of
    // lead the test needs to show that rank 4 is passed.
    HoldAt(20000.5);
    EXPECT_EQ(m->levelLabel->text(), "1. 50 000 km\n2. 40 000 km\n3. 30 000 km");
    EXPECT_FALSE(RecordMark());
    // The run jumps over ranks 3 and 2 as well, and the twelve frames must be enough to reach the
    // top. Here equality counts, unlike at 20000.
    HoldAt(50000);
    EXPECT_EQ(m->levelLabel->text(), "") << "equal to the best of all is a record";
    EXPECT_TRUE(RecordMark());
    // Falling back below every score must not bring the ranking back once the record is reached.
    HoldAt(100);
    EXPECT_EQ(m->levelLabel->text(), "") << "the tracking has stopped";
}

TEST(ReadoutBest, AnEndlessRunStartsAtThePlayersOwnBestAndWithoutABoardShowsNoRanking) {
    {
        // A best of 30000 equals the third entry, so the run starts with rank 2 as the score to
        // beat and nothing below it is listed.
        GameRun run(Profile(20, 0, R"("levelendless":30000)"));
        run.ToMenu();
        Leaderboard::Instance->LeaderboardEndless.ListScore = kBoard;
        ASSERT_EQ(run.Run("tap ButtonEndless"), std::nullopt);
        ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
        EXPECT_EQ(run.manager().levelLabel->text(), "1. 50 000 km\n2. 40 000 km") << "the player is third";
    }
    {
        GameRun run(Profile(20, 0, R"("levelendless":123)"));
        run.ToMenu();
        Leaderboard::Instance->LeaderboardEndless.ListScore = kBoard;
        ASSERT_EQ(run.Run("tap ButtonEndless"), std::nullopt);
        ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
        EXPECT_EQ(run.manager().levelLabel->text(), "3. 30 000 km\n4. 20 000 km\n5. 10 000 km")
            << "a best outside the board";
    }
    {
        GameRun run(Profile(20));
        run.ToMenu();
        ASSERT_EQ(run.Run("tap ButtonEndless"), std::nullopt);
        ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
        EXPECT_EQ(run.manager().levelLabel->text(), "");
        // Two and a half seconds reach past the fade, so a ranking that turned up late would be
        // seen too.
        run.Frames(150);
        EXPECT_EQ(run.manager().levelLabel->text(), "");
    }
}

TEST(ReadoutRest, AfterDockingTheSpeedFadesBackAndRestsAtZero) {
    GameRun run(Profile(3));
    run.ToMenu();
    run.FlyMission();
    run.Frames(150);
    run.Arrive();
    // Steering ends at the arrival: the level fades out over a second as the speed fades in.
    const Manager& m = run.manager();
    // Stopping at the first visible frame of the speed label pins the start of the fade; 29 frames
    // later it is about half done.
    ASSERT_TRUE(run.Until([&] { return m.speedLabel->color().a > 0; }, 5));
    run.Frames(29);
    EXPECT_NEAR(m.speedLabel->color().a, 0.5f, 0.1f);
    EXPECT_NEAR(m.levelLabel->color().a, 0.5f, 0.1f);
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_NEAR(m.speedLabel->color().a + m.levelLabel->color().a, 1, 1e-4f) << "frame " << frame;
        run.Frames(1);
    }
    ASSERT_EQ(run.Run("wait docked 30"), std::nullopt);
    EXPECT_EQ(run.manager().speedLabel->text(), "Speed: 0 km/s");
    EXPECT_GE(run.manager().speedLabel->color().a, 1);
    EXPECT_LE(run.manager().levelLabel->color().a, 0);
}

}  // namespace
}  // namespace floemark
