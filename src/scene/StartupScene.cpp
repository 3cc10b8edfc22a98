// What the start-up and the server bring to the screen: the ban screen, the update window
// over the closed loading doors, and the two leaderboard windows with their scrolled
// lists, the player's own place, the no-network note, the entry template and the rank
// icons.
#include <memory>
#include <string>

#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Ui.h"
#include "game/flow/Manager.h"
#include "game/ui/DrawOrder.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/WindowsSystem.h"
#include "scene/SceneParts.h"
#include "scene/WindowKit.h"

namespace floemark {

using engine::Color;
using engine::TextAnchor;
using engine::Ui;
using engine::Vector2;
using kit::Look;

namespace {

// Above the loading doors (200) and the notes (210): both screens show over shut doors.
constexpr int kUpdateOrder = draw_order::kUpdateGame;
constexpr int kBannedOrder = draw_order::kBanned;

// A screen-wide shade that takes every press, so nothing beneath it can be used.
engine::Image& Shade(engine::Transform& parent, std::string name, Color colour) {
    // The image keeps taking presses, unlike the icons in this file, which have their raycast
    // target switched off. That is what blocks the screen below.
    engine::Image& shade = Ui::CreateImage(parent, std::move(name), {0, 0}, colour);
    Ui::Rect(shade).StretchToParent();
    return shade;
}

// Leaves an empty text and a hidden screen, both handed to the manager. The shade is the object to
// switch, not the canvas, and the panel and text follow it as its children.
void BuildBanScreen(SceneParts& parts) {
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, "CanvasBanned", kBannedOrder);
    engine::Image& screen = Shade(canvas.transform(), "UIBanned", Look::ink);
    engine::Image& panel = kit::MakePanel(screen.transform(), "Panel", {220, 110});
    engine::Text& text = kit::MakeText(panel.transform(), "TextBanned", "", {200, 90}, Look::kBody);
    text.SetColor(Look::amber);
    parts.manager->UIBanned = &screen.gameObject();
    parts.manager->TextBanned = &text;
    screen.gameObject().SetActive(false);
}

void BuildUpdateWindow(SceneParts& parts) {
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, "CanvasUpdateGame", kUpdateOrder);
    // The ink colour at 0.6 alpha, so the shut doors stay visible behind the panel. The window
    // gets no closing cross, and its one button leads out of the game.
    engine::Image& window =
        Shade(canvas.transform(), "WindowUpdateGame", {Look::ink.r, Look::ink.g, Look::ink.b, 0.6f});
    engine::Image& panel = kit::TitledPanel(window.transform(), "Panel", "update_title", {220, 120});
    engine::Text& info = kit::MakeText(panel.transform(), "Info", "update_info", {196, 56});
    Ui::Rect(info).SetAnchoredPosition({0, 6});
    // The store's page of the game, then the game quits.
    engine::Button& go = kit::MakeButton(panel.transform(), "ButtonUpdateGame", "", {44, 24}, [] {
        // The manager is looked up at the moment of the press, so the handler keeps no pointer
        // from the time of building.
        if (Manager::Instance) Manager::Instance->ExitUpdateGame();
    });
    Ui::Rect(go).SetAnchoredPosition({0, -38});
    engine::Image& icon =
        Ui::CreateImage(go.transform(), "Icon", {0, 0}, Color::White(), kit::SpriteOf(GameArt::Get().Icons().play));
    // The zero size given above is replaced by the picture's own size here; without this call the
    // icon would have no extent.
    icon.SetNativeSize();
    icon.SetRaycastTarget(false);
    Ui::Rect(icon).SetAnchoredPosition({0, 1});
    parts.manager->windowUpdateGame = &window.gameObject();
    window.gameObject().SetActive(false);
}

// ---- the leaderboards -------------------------------------------------------------------

constexpr Vector2 kBoardSize{250, 404};
// Entries and the player's own place share this size for their offsets, so their columns line up.
// Half the width is 113: the rank's middle lies at -113 + 18 = -95, the name's box runs from -79
// to 51, and the score's box ends at 105, 8 short of the right edge.
constexpr Vector2 kEntrySize{226, 40};

// One entry: its background (tinted for the player's own entry), the rank icon, the
// position with the nickname, and the score.
engine::Template EntryTemplate() {
    return Ui::MakeTemplate("LeaderboardEntry", [](engine::GameObject& root) {
        const Look& look = Look::Get();
        Ui::Rect(root).SetSizeDelta(kEntrySize);
        // Anchored to the top middle of the list's content, so an entry's offset counts down from
        // the top and holds when the content grows taller.
        Ui::Rect(root).SetAnchors({0.5f, 1}, {0.5f, 1});
        auto& background = root.AddComponent<engine::Image>();
        background.SetSprite(look.buttonPlain);
        background.SetType(engine::ImageType::Sliced);
        background.SetColor(Look::navy);
        auto& entry = root.AddComponent<LeaderboardButton>();
        engine::Image& rank = Ui::CreateImage(root.transform(), "Rank", {20, 20}, Color::White());
        Ui::Rect(rank).SetAnchoredPosition({-kEntrySize.x / 2 + 18, 0});
        rank.SetRaycastTarget(false);
        engine::Text& name =
            kit::MakeText(root.transform(), "Nickname", "", {130, 16}, Look::kBody, TextAnchor::MiddleLeft);
        Ui::Rect(name).SetAnchoredPosition({-kEntrySize.x / 2 + 34 + 65, 0});
        // A long nickname is cut at the box's 130 units instead of breaking into a second line,
        // which a box 16 high has no room for.
        name.SetWrap(false);
        name.SetTruncate(true);
        engine::Text& score =
            kit::MakeText(root.transform(), "Score", "", {56, 16}, Look::kBody, TextAnchor::MiddleRight);
        Ui::Rect(score).SetAnchoredPosition({kEntrySize.x / 2 - 8 - 28, 0});
        score.SetColor(Look::amber);
        score.SetWrap(false);
        // The casts give both texts one common type, which the braced list needs. With them and
        // the rank icon out of the way, presses on an entry land on its background.
        for (engine::Graphic* g : {static_cast<engine::Graphic*>(&name), static_cast<engine::Graphic*>(&score)})
            g->SetRaycastTarget(false);
        // The entry keeps pointers to its own parts, so filling one in needs no search by name.
        entry.image = &rank;
        entry.nicknameLabel = &name;
        entry.scoreLabel = &score;
    });
}

// The rank icon on a menu button that opens a board: the screens' own one (named "Rank")
// or a badge in the button's upper right corner, with its attention pulse.
engine::Image* RankOnButton(const Manager::GameObjectRef& button) {
    // A menu without this button is allowed: the board's ImageButtonToRank is then null, and its
    // users must expect that.
    if (!button) return nullptr;
    // An object named Rank that carries no image does not count, and the code goes on to make a
    // badge.
    if (engine::Transform* found = button->transform().Find("Rank"))
        if (auto* image = found->gameObject().GetComponent<engine::Image>()) return image;
    engine::Image& badge =
        Ui::CreateImage(button->transform(), "Rank", {20, 20}, Color::White(), kit::SpriteOf(GameArt::Get().Rank(0)));
    // Anchored to the button's upper right corner, so the badge stays there whatever the button's
    // size, moved 4 units in both ways.
    Ui::Rect(badge).SetAnchors({1, 1}, {1, 1});
    Ui::Rect(badge).SetAnchoredPosition({-4, -4});
    badge.SetRaycastTarget(false);
    auto& pulse = badge.gameObject().AddComponent<engine::PulseAnimation>();
    pulse.SetRange(0.85f, 1.15f);
    pulse.SetPeriod(0.8f);
    return &badge;
}

// One builder for both boards. The endless flag picks the window's name and title, the data record
// to fill, the menu button that carries the rank and the window pointer to set, and these must
// stay matched or one board would show the other's data.
void BuildBoard(SceneParts& parts, Leaderboard& board, bool endless) {
    kit::Window w =
        kit::BuildWindow(*parts.windowLayer, {.name = endless ? "WindowLeaderboardEndless" : "WindowLeaderboard",
                                              .titleKey = endless ? "endless_title" : "leaderboard_title",
                                              .size = kBoardSize,
                                              .closeCross = true});
    Vector2 inside = kit::ContentSize(w);
    // A reference into the board, so the assignments at the end reach the component itself and not
    // a copy.
    Leaderboard::LeaderboardData& data = endless ? board.LeaderboardEndless : board.LeaderboardNormal;

    // The player's own place, above the list.
    engine::Image& own = kit::MakePanel(*w.content, "OwnPlace", {kEntrySize.x + 4, 34});
    // Anchor and pivot both at the top middle make the panel hang from the window's upper edge,
    // while the list below is fixed to the lower edge in the same way.
    Ui::Rect(own).SetAnchors({0.5f, 1}, {0.5f, 1});
    Ui::Rect(own).SetPivot({0.5f, 1});
    Ui::Rect(own).SetAnchoredPosition({0, 0});
    engine::Image& rank =
        Ui::CreateImage(own.transform(), "ImageRank", {20, 20}, Color::White(), kit::SpriteOf(GameArt::Get().Rank(0)));
    Ui::Rect(rank).SetAnchoredPosition({-kEntrySize.x / 2 + 18, 0});
    engine::Text& name =
        kit::MakeText(own.transform(), "TextNickname", "", {130, 16}, Look::kBody, TextAnchor::MiddleLeft);
    Ui::Rect(name).SetAnchoredPosition({-kEntrySize.x / 2 + 34 + 65, 0});
    name.SetWrap(false);
    name.SetTruncate(true);
    engine::Text& score =
        kit::MakeText(own.transform(), "TextScore", "", {56, 16}, Look::kBody, TextAnchor::MiddleRight);
    Ui::Rect(score).SetAnchoredPosition({kEntrySize.x / 2 - 8 - 28, 0});
    score.SetColor(Look::amber);

    // The list: a masked viewport under the panel, scrolled by dragging.
    const float listHeight = inside.y - 38;
    engine::Image& viewport = Ui::CreateImage(*w.content, "List", {inside.x, listHeight}, Look::ink);
    Ui::Rect(viewport).SetAnchors({0.5f, 0}, {0.5f, 0});
    Ui::Rect(viewport).SetPivot({0.5f, 0});
    Ui::Rect(viewport).SetAnchoredPosition({0, 0});
    // Clips the entries to the viewport, so those scrolled out of it do not show over the player's
    // own place.
    viewport.gameObject().AddComponent<engine::Mask>();
    engine::GameObject& content = Ui::CreateObject(viewport.transform(), "Content");
    engine::RectTransform& contentRect = Ui::Rect(content);
    // With anchor and pivot at the top, a taller content grows downward and its first entry stays
    // in place. The height of 5 is only the empty list's start.
    contentRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({230, 5});
    contentRect.SetAnchoredPosition({0, 0});
    auto& scroll = viewport.gameObject().AddComponent<engine::ScrollRect>();
    scroll.content = &contentRect;

    // Placed in the viewport and not in the content, so the note stays still when the list is
    // scrolled.
    engine::Text& offline =
        kit::MakeText(viewport.transform(), "LeaderboardNoInternetText", "leaderboard_nointernet", {inside.x - 16, 40});
    offline.SetColor(Look::lightSteel);
    offline.gameObject().AddComponent<LeaderboardNoInternetText>();

    data.TextNickname = &name;
    data.TextScore = &score;
    data.ImageRank = &rank;
    data.Content = &contentRect;
    data.ImageButtonToRank =
        RankOnButton(endless ? parts.manager->buttonLeaderboardEndless : parts.manager->buttonLeaderboard);
    (endless ? board.windowEndless : board.windowNormal) = w.system;
}

// Without the Leaderboard component or the window layer nothing is built and nothing is set, so
// the component has to be on parts.game before this runs.
void BuildLeaderboards(SceneParts& parts) {
    Leaderboard* board = parts.game ? parts.game->GetComponent<Leaderboard>() : nullptr;
    if (!board || !parts.windowLayer) return;
    board->buttonPrefab = EntryTemplate();
    board->buttonColor = Color::Bytes(0x3a, 0x2a, 0x12);  // a dark amber behind the player's own entry
    // Emptied first, so that building again does not append a second set; index i must stay the
    // icon of rank i.
    board->ranks.clear();
    for (int i = 0; i < IconArt::kRanks; ++i) board->ranks.push_back(kit::SpriteOf(GameArt::Get().Rank(i)));
    BuildBoard(parts, *board, false);
    BuildBoard(parts, *board, true);
}

}  // namespace

// The scope object lives to the end of the function, so all three builds run inside it. The
// manager is used without a test and must already exist, and its leaderboard buttons must be set
// if they are to carry a rank.
void BuildStartupScreens(SceneParts& parts) {
    engine::Scene::BuildScope scope(parts.scene);
    BuildBanScreen(parts);
    BuildUpdateWindow(parts);
    BuildLeaderboards(parts);
}

}  // namespace floemark
