// The leaderboard in the scene's own windows: entries laid out from the server's answer,
// rank icons, the player's own place, stale entries after the player's value changed, the
// attention pulse of the opening buttons, and a list of a thousand entries scrolled by
// dragging, which from its first frame on screen touches only the entries in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/WindowsSystem.h"
#include "scene/SceneParts.h"
#include "scene/WindowKit.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Input;
using engine::Ui;
using testing_support::GameTestWorld;

// The game's central components with the start-up screens built over them, and the two
// menu buttons that open the boards.
class Boards : public ::testing::Test {
protected:
    Boards() {
        {
            engine::Scene::BuildScope build(w.world.scene);
            board = &w.game->AddComponent<Leaderboard>();
            engine::Transform& menu = Ui::CreateCanvas(w.world.scene, "Menu", 10).transform();
            w.manager->buttonLeaderboard = &kit::MakeButton(menu, "ButtonLeaderboard", "", {40, 40}).gameObject();
            w.manager->buttonLeaderboardEndless =
                &kit::MakeButton(menu, "ButtonLeaderboardEndless", "", {40, 40}).gameObject();
        }
        SceneParts parts{w.world.scene};
        parts.game = w.game;
        parts.manager = w.manager;
        parts.windowLayer = &kit::MakeWindowLayer(w.world.scene);
        BuildStartupScreens(parts);
        w.player().objectId = "mine5";
        w.player().nickname = "Me Myself";
        w.player().level = 12;
        w.Step();
    }
    ~Boards() override { Input::Clear(); }

    std::vector<LeaderboardButton*> Entries(const Leaderboard::LeaderboardData& data) {
        std::vector<LeaderboardButton*> out;
        for (engine::Transform* t : data.Content->children())
            if (!t->gameObject().IsPendingDestroy())
                if (auto* b = t->gameObject().GetComponent<LeaderboardButton>()) out.push_back(b);
        return out;
    }
    void Fill(Leaderboard::LeaderboardData& data, std::string_view answer, bool normal = true) {
        Leaderboard::AddResultsToList(answer, data, !normal);
        board->InstantiateButtons(data, normal);
    }
    // The screen point (pixels from the bottom-left) over a point of a rectangle.
    static engine::Vector2 ScreenAt(engine::RectTransform& r, engine::Vector2 local) {
        engine::Vector3 world = r.TransformPoint({local.x, local.y, 0});
        engine::View v = engine::Camera::DefaultView(Input::screenWidth(), Input::screenHeight());
        engine::Vector2 px = v.WorldToPixels().Apply({world.x, world.y});
        return {px.x, static_cast<float>(Input::screenHeight()) - px.y};
    }
    void Finger(engine::Vector2 at, engine::TouchPhase phase) {
        engine::InputFrame f;
        f.touches.push_back({1, at, phase});
        Input::SetFrame(f);
        w.Step();
    }

    GameTestWorld w;
    Leaderboard* board = nullptr;
};

const char* kThreePlayers =
    R"({"results":[{"objectId":"top01","createdAt":"2026-12-23T14:28:30.469Z","updatedAt":"2026-12-23T14:28:30.469Z",)"
    R"("nickname":"Ace Pilot","level":1234},{"objectId":"mine5","createdAt":"2026-12-23T14:28:09.157Z",)"
    R"("updatedAt":"2026-12-23T14:28:09.448Z","nickname":"Me Myself","level":12},{"objectId":"low03",)"
    R"("createdAt":"2026-12-23T14:22:01.344Z","updatedAt":"2026-12-23T14:22:01.348Z","nickname":"a:b,c","level":12}]})";

TEST_F(Boards, ThreeEntriesLieAt25And70And115BelowTheTopAndThePlayerFindsItsPlace) {
    Leaderboard::LeaderboardData& data = board->LeaderboardNormal;
    Fill(data, kThreePlayers);
    auto entries = Entries(data);
    ASSERT_EQ(entries.size(), 3u);
    const float heights[] = {-25, -70, -115};
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(entries[i]->transform().localPosition().y, heights[i]) << i;
    EXPECT_FLOAT_EQ(data.Content->size().y, 140);
    EXPECT_FLOAT_EQ(data.Content->size().x, 230);

    EXPECT_EQ(entries[0]->nicknameLabel->text(), "1. Ace Pilot") << "the place and the name, a blank between";
    EXPECT_EQ(entries[0]->scoreLabel->text(), "1 234");
    EXPECT_EQ(entries[2]->nicknameLabel->text(), "3. a:b,c");
    EXPECT_EQ(entries[0]->image->sprite(), board->ranks[12]);
    EXPECT_EQ(entries[1]->image->sprite(), board->ranks[11]);
    EXPECT_EQ(entries[2]->image->sprite(), board->ranks[11]);

    // The player's own entry and panel.
    EXPECT_EQ(entries[1]->GetComponent<engine::Image>()->color(), board->buttonColor);
    EXPECT_NE(entries[0]->GetComponent<engine::Image>()->color(), board->buttonColor);
    EXPECT_EQ(data.TextNickname->text(), "2. Me Myself");
    EXPECT_EQ(data.TextScore->text(), "12");
    EXPECT_EQ(data.ImageRank->sprite(), board->ranks[11]);
    EXPECT_EQ(data.ImageButtonToRank->sprite(), board->ranks[11]);
}

TEST_F(Boards, WithoutAnAnswerTheBoardIsEmptyThePanelUnrankedAndNotFetchedAgain) {
    board->OpenBoard(false);  // no network here: the query yields "[]"
    w.Step(60);
    const Leaderboard::LeaderboardData& data = board->LeaderboardNormal;
    EXPECT_TRUE(board->windowNormal->isOpen);
    EXPECT_TRUE(Entries(data).empty());
    EXPECT_EQ(data.TextNickname->text(), "- Me Myself") << "a dash for the place, no point after it";
    EXPECT_EQ(data.TextScore->text(), "12");
    EXPECT_EQ(data.ImageRank->sprite(), board->ranks[0]);
    EXPECT_EQ(board->lastLev, 12);
    // This device has no network: the board says so.
    engine::Transform* note = data.Content->parent()->Find("LeaderboardNoInternetText");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->gameObject().activeInHierarchy());
    // Without a change of level the board stays as it was built.
    data.TextNickname->SetText("as built");
    board->SpawnLeaderboard(false);
    EXPECT_EQ(data.TextNickname->text(), "as built");
}

TEST_F(Boards, EntriesOfAnOldLevelGoWhenTheWindowShowsThemAgain) {
    Fill(board->LeaderboardNormal, kThreePlayers);
    std::string endless = kThreePlayers;
    for (size_t at; (at = endless.find("\"level\":")) != std::string::npos;)
        endless.replace(at, 8, "\"levelendless\":");
    Fill(board->LeaderboardEndless, endless, false);
    WindowsSystem& window = *board->windowNormal;
    window.WindowChangeState();
    w.Step(60);
    ASSERT_TRUE(window.isOpen);
    w.player().level = 13;
    window.WindowChangeState();
    w.Step(60);
    window.WindowChangeState();
    w.Step(60);
    EXPECT_TRUE(Entries(board->LeaderboardNormal).empty());
    // The endless entries keep, their value has not changed.
    board->windowEndless->WindowChangeState();
    w.Step(60);
    EXPECT_EQ(Entries(board->LeaderboardEndless).size(), 3u);
}

TEST_F(Boards, TheNormalListsHeightIsKeptToWholeHundredthsAndTheEndlessOneIsLeftAlone) {
    engine::Transform& normal = *board->LeaderboardNormal.Content;
    engine::Transform& endless = *board->LeaderboardEndless.Content;
    // (Halves do not survive the way through the canvas's rectangles exactly enough to
    // tell their rounding apart.)
    for (auto [y, kept] : {std::pair{0.1234f, 0.12f}, {0.1371f, 0.14f}, {-1.2371f, -1.24f}}) {
        engine::Vector3 at = normal.position();
        normal.SetPosition({at.x, y, at.z});
        endless.SetPosition({endless.position().x, y, 0});
        w.Step();
        EXPECT_NEAR(normal.position().y, kept, 1e-5) << y;
        EXPECT_NEAR(normal.position().x, at.x, 1e-5);
        EXPECT_NEAR(endless.position().y, y, 1e-5);
    }
}

TEST_F(Boards, OpeningEitherBoardStopsOnlyTheNormalButtonsPulse) {
    engine::Image& normal = *board->LeaderboardNormal.ImageButtonToRank;
    engine::Image& endless = *board->LeaderboardEndless.ImageButtonToRank;
    ASSERT_NE(&normal, &endless);
    normal.SetColor({1, 1, 1, 0.4f});
    board->SpawnLeaderboard(true);
    EXPECT_FALSE(normal.GetComponent<engine::PulseAnimation>()->enabled());
    EXPECT_EQ(normal.color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(endless.GetComponent<engine::PulseAnimation>()->enabled());
}

// An answer of `count` players, best first.
std::string Players(int count) {
    std::string answer = R"({"results":[)";
    for (int i = 0; i < count; ++i)
        answer += std::string(i ? "," : "") + R"({"objectId":"id)" + std::to_string(i) +
                  R"(","createdAt":"x","updatedAt":"y","nickname":"P)" + std::to_string(i) + R"(","level":)" +
                  std::to_string(2000 - i) + "}";
    return answer + "]}";
}

TEST_F(Boards, AThousandEntriesScrollByDragAndOnlyTheVisibleOnesAreOn) {
    const std::string answer = Players(1000);
    Leaderboard::LeaderboardData& data = board->LeaderboardNormal;
    board->windowNormal->WindowChangeState();
    w.Step(60);
    Fill(data, answer);
    // Made a few at a time from the top, so no frame makes thousands of objects.
    EXPECT_LE(Entries(data).size(), 60u);
    EXPECT_EQ(Entries(data).front()->nicknameLabel->text(), "1. P0");
    w.Step(30);
    auto entries = Entries(data);
    ASSERT_EQ(entries.size(), 1000u);
    EXPECT_EQ(entries[999]->nicknameLabel->text(), "1000. P999");
    EXPECT_EQ(entries[999]->image->sprite(), board->ranks[1]);
    auto active = [&] {
        int n = 0;
        for (auto* e : Entries(data)) n += e->gameObject().activeSelf();
        return n;
    };
    EXPECT_GT(active(), 3);
    EXPECT_LT(active(), 12);

    auto* scroll = data.Content->parent()->gameObject().GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    auto& viewport = *data.Content->parentRect();
    // A finger drags the list up by 100 units (200 pixels at this screen's scale).
    engine::Vector2 from = ScreenAt(viewport, viewport.rect().center());
    Finger(from, engine::TouchPhase::Began);
    for (int i = 1; i <= 10; ++i) Finger({from.x, from.y + 20.0f * i}, engine::TouchPhase::Moved);
    EXPECT_NEAR(scroll->scrollPosition(), 100, 1.5f);
    Finger({from.x, from.y + 200}, engine::TouchPhase::Ended);
    Input::Clear();
    w.Step(300);
    EXPECT_GT(scroll->scrollPosition(), 101) << "it glides on after the release";
    EXPECT_EQ(scroll->velocity(), 0) << "and stops";
    EXPECT_LT(active(), 12);
    EXPECT_FALSE(entries[0]->gameObject().activeSelf());

    // Far down, the list stops at its end: the last entry is in view.
    scroll->SetScrollPosition(1e9f);
    w.Step();
    EXPECT_NEAR(scroll->scrollPosition(), scroll->maxScrollPosition(), 1);
    EXPECT_TRUE(entries[999]->gameObject().activeSelf());
    EXPECT_FALSE(entries[0]->gameObject().activeSelf());
}

// Counts, as each frame is drawn, the board's entries that would be drawn.
struct EntriesDrawn : engine::EngineModule {
    std::function<int()> count;
    std::vector<int> seen;
    void Draw(engine::Scene&) override { seen.push_back(count()); }
};

TEST_F(Boards, FromTheFrameItOpensABoardOfAThousandTouchesOnlyTheEntriesInView) {
    // As a player opens the board: the window opens, the answer comes and the entries are
    // made a few a frame while the window grows; the list shows once it is open.
    Leaderboard::LeaderboardData& data = board->LeaderboardNormal;
    EntriesDrawn probe;
    probe.count = [&] {
        int n = 0;
        for (auto* e : Entries(data)) n += e->gameObject().activeInHierarchy();
        return n;
    };
    w.world.engine.AddModule(probe);
    board->windowNormal->WindowChangeState();
    Fill(data, Players(1000));
    w.Step(120);
    w.world.engine.RemoveModule(probe);
    const auto entries = Entries(data);
    ASSERT_EQ(entries.size(), 1000u);
    ASSERT_TRUE(data.Content->gameObject().activeInHierarchy()) << "the list shows by now";
    ASSERT_EQ(probe.seen.size(), 120u);
    // The viewport holds about seven entries of 45 units: no frame draws more, and the
    // entries out of view were never switched on long enough to start (each start lays
    // out an entry's texts), not even in the frame the list first showed.
    EXPECT_LT(*std::max_element(probe.seen.begin(), probe.seen.end()), 12);
    EXPECT_GT(probe.seen.back(), 3);
    const auto started = std::count_if(entries.begin(), entries.end(), [](auto* e) { return e->started(); });
    EXPECT_LT(started, 12);
    EXPECT_GT(started, 3);
}

TEST_F(Boards, ARebuildLeavesOnlyTheNewEntriesAndShowsThePlayersNewPlace) {
    Leaderboard::LeaderboardData& data = board->LeaderboardNormal;
    WindowsSystem& window = *board->windowNormal;
    window.WindowChangeState();
    w.Step(60);
    Fill(data, Players(44));
    w.Step(60);  // most of the list lies out of view, switched off
    window.WindowChangeState();
    w.Step(60);
    // A mission later the board is shown and built again: the player is now third.
    w.player().level = 13;
    w.player().objectId = "id2";
    window.WindowChangeState();
    w.Step(60);
    Fill(data, Players(44));
    w.Step(60);
    auto entries = Entries(data);
    ASSERT_EQ(entries.size(), 44u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->nicknameLabel->text(), std::to_string(i + 1) + ". P" + std::to_string(i)) << i;
        EXPECT_FLOAT_EQ(entries[i]->transform().localPosition().y, -25.0f - 45.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(entries[i]->GetComponent<engine::Image>()->color() == board->buttonColor, i == 2) << i;
    }
    EXPECT_EQ(data.TextNickname->text(), "3. P2");
}

TEST_F(Boards, AWindowOverTheListKeepsItsDrags) {
    Leaderboard::LeaderboardData& data = board->LeaderboardNormal;
    board->windowNormal->WindowChangeState();
    w.Step(60);
    Fill(data, Players(40));
    // A full-screen layer drawn above every window.
    {
        engine::Scene::BuildScope build(w.world.scene);
        engine::Transform& top = Ui::CreateCanvas(w.world.scene, "Above", 500).transform();
        Ui::Rect(Ui::CreateImage(top, "Cover", {0, 0})).StretchToParent();
    }
    w.Step();
    auto& viewport = *data.Content->parentRect();
    engine::Vector2 from = ScreenAt(viewport, viewport.rect().center());
    Finger(from, engine::TouchPhase::Began);
    Finger({from.x, from.y + 100}, engine::TouchPhase::Moved);
    auto* scroll = viewport.gameObject().GetComponent<engine::ScrollRect>();
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(scroll->scrollPosition(), 0);
}

}  // namespace
}  // namespace floemark
