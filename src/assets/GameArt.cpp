/*
 * Builds the whole set of pictures and hands out references into it. The first call that needs the
 * shared catalogue runs Build, which fills six groups of art, two of them on their own threads
 * where the platform has threads; afterwards the catalogue is only read. References, and the
 * pointers from All, stay good only as long as the catalogue they came from.
 */
#include "assets/GameArt.h"

#include <algorithm>
#include <thread>

namespace floemark {

namespace {
// Clamps before indexing: with 15 rocks, index 20 gives element 14 and -1 gives element 0. The
// array must not be empty, and the result refers into it rather than to a copy.
template <class Array>
const auto& At(const Array& a, int index) {
    return a[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(a.size()) - 1))];
}
}  // namespace

namespace {
// A function-local static is set up once even when several threads arrive together. Build's
// unique_ptr becomes a shared one here, which SharedPicture needs.
const std::shared_ptr<const GameArt>& Shared() {
    static const std::shared_ptr<const GameArt> art = GameArt::Build();
    return art;
}
}  // namespace

const GameArt& GameArt::Get() { return *Shared(); }

// The result shares ownership of the whole catalogue but points at one picture in it. An Art from
// a separate Build must not be passed, since its own catalogue would not be kept alive.
std::shared_ptr<const engine::Picture> GameArt::SharedPicture(const Art& art) {
    return std::shared_ptr<const engine::Picture>(Shared(), &art.picture);
}

std::unique_ptr<GameArt> GameArt::Build() {
    std::unique_ptr<GameArt> art(new GameArt());
#ifdef __EMSCRIPTEN__
    art->space_ = SpaceArt::Build();
    art->asteroids_ = AsteroidSet::Build();
#else
    // The sky and the asteroids are most of the work, and each part is drawn by code alone
    // from its own seeds: they are drawn on threads of their own beside the rest (a page
    // has no threads and draws them in turn).
    std::thread space([&] { art->space_ = SpaceArt::Build(); });
    std::thread asteroids([&] { art->asteroids_ = AsteroidSet::Build(); });
#endif
    art->rig_ = RigArt::Build();
    art->pickups_ = PickupArt::Build();
    art->interface_ = InterfaceArt::Build();
    art->icons_ = IconArt::Build();
#ifndef __EMSCRIPTEN__
    // Both threads write into members of `art`, so they must end before it is returned.
    space.join();
    asteroids.join();
#endif
    return art;
}

const Art& GameArt::Ship(int index) const { return At(rig_.ships, index).picture; }
const std::vector<engine::Vector2>& GameArt::ShipNozzles(int index) const { return At(rig_.ships, index).nozzles; }
const Art& GameArt::Materialize(int index) const { return At(rig_.materialize, index); }

// The outer At picks the kind, the inner one the rock: Ice with index 20 gives rock 14, of mass
// 120.
const AsteroidArt& GameArt::Asteroid(AsteroidKind kind, int index) const {
    return At(At(asteroids_.asteroids, static_cast<int>(kind)), index);
}
const Art& GameArt::RockChip(int index) const { return At(asteroids_.rockChips, index); }
const Art& GameArt::IceChip(int index) const { return At(asteroids_.iceChips, index); }

const Art& GameArt::Gem(GemColour colour, bool colourBlind) const {
    return At(colourBlind ? pickups_.gemsColourBlind : pickups_.gems, static_cast<int>(colour));
}

// The ice and fuel slots are taken out first, as At would clamp them to the last gem. A negative
// slot gives the first gem.
const Art& GameArt::RequirementIcon(int slot, bool colourBlind) const {
    if (slot >= PickupArt::kGems + 1) return icons_.boosters[3];
    if (slot == PickupArt::kGems) return pickups_.requirementIce;
    return At(colourBlind ? pickups_.requirementGemsColourBlind : pickups_.requirementGems, slot);
}

const Art& GameArt::StarTile(int index) const { return At(space_.starTiles, index); }
const Art& GameArt::Booster(int id) const { return At(icons_.boosters, id); }
const Art& GameArt::Rank(int index) const { return At(icons_.ranks, index); }
const Art& GameArt::WaveWarning(int type) const { return At(icons_.waveWarnings, type); }

std::vector<const Art*> GameArt::All() const {
    std::vector<const Art*> all;
    auto add = [&](const Art& a) { all.push_back(&a); };
    auto addAll = [&](const auto& list) {
        for (const Art& a : list) add(a);
    };
    for (const ShipArt& s : rig_.ships) add(s.picture);
    add(rig_.engineFlame);
    add(rig_.ice);
    add(rig_.shield);
    add(rig_.shieldHit);
    add(rig_.explosion);
    addAll(rig_.materialize);
    // Kind by kind, each rock's picture followed by its halo: 3 x 15 rocks make 90 entries.
    for (const auto& kind : asteroids_.asteroids)
        for (const AsteroidArt& a : kind) {
            add(a.picture);
            add(a.glow);
        }
    addAll(asteroids_.rockChips);
    addAll(asteroids_.iceChips);
    addAll(pickups_.gems);
    addAll(pickups_.gemsColourBlind);
    add(pickups_.gemSparkle);
    add(pickups_.fuelCanister);
    add(pickups_.fuelIndicator);
    add(pickups_.iceRefill);
    add(pickups_.target);
    add(pickups_.targetIce);
    addAll(pickups_.requirementGems);
    addAll(pickups_.requirementGemsColourBlind);
    add(pickups_.requirementIce);
    addAll(space_.starTiles);
    add(space_.station);
    add(space_.planetMask);
    add(space_.planetShadow);
    add(space_.planetLight);
    add(space_.planetPalette);
    add(space_.gamePalette);
    add(space_.particlePalette);
    const InterfaceArt& ui = interface_;
    // Pointers, because a braced list of Art would hold copies and `add` would keep the addresses
    // of those short-lived copies.
    for (const Art* a : {&ui.panel,        &ui.titleBar,       &ui.buttonNormal, &ui.buttonPressed, &ui.buttonDisabled,
                         &ui.buttonChosen, &ui.buttonPlain,    &ui.lockedCover,  &ui.toggleOff,     &ui.toggleOn,
                         &ui.inputField,   &ui.fuelGaugeFrame, &ui.fuelGaugeBar, &ui.speechBubble,  &ui.speechTail,
                         &ui.astronaut,    &ui.doorTop,        &ui.doorBottom,   &ui.steamPuff,     &ui.pointerArrow,
                         &ui.dragArrow})
        add(*a);
    add(icons_.coin);
    addAll(icons_.boosters);
    add(icons_.lock);
    addAll(icons_.ranks);
    addAll(icons_.waveWarnings);
    for (const Art* a : {&icons_.recordMark, &icons_.giftBox, &icons_.doubleReward, &icons_.logo, &icons_.gear,
                         &icons_.leaderboard, &icons_.spaceship, &icons_.play, &icons_.appIcon})
        add(*a);
    return all;
}

}  // namespace floemark
