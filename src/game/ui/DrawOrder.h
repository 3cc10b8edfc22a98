// The interface's canvases from the bottom of the stack to the top: one list, so that a
// new canvas finds its place among the others (a larger number draws over a smaller one).
// The world's sprites have their own orders, under every canvas.
#pragma once

namespace floemark::draw_order {

inline constexpr int kIceLabels = 1;         // the words that ride with the ice
inline constexpr int kMenu = 10;             // the menu and the flight's screen
inline constexpr int kPanelInfo = 20;        // the panel at the top
inline constexpr int kAlwaysActive = 100;    // the coin counter and what flies to it
inline constexpr int kGameOverWindow = 115;  // the end-of-run window, under any dialog
inline constexpr int kClosedWindow = 125;    // a window while it is closed or closing
inline constexpr int kPolicy = 127;          // the first run's privacy screen
inline constexpr int kLanguage = 128;        // the first run's language screen
inline constexpr int kWindows = 130;         // dialogs; each open one three above the last
inline constexpr int kLanguageWindow = 140;  // the settings' language list
inline constexpr int kFlyingCoins = 145;     // coins flying to the counter, over the dialogs
inline constexpr int kParticles = 146;       // the burst of a reward's gift
inline constexpr int kTutorial = 150;        // the hints
inline constexpr int kAstronaut = 160;       // the astronaut and the bubble, over the hints
inline constexpr int kLoading = 200;         // the loading doors
inline constexpr int kNotUnlockedShadow = 209;
inline constexpr int kNotUnlocked = 210;  // the floating "not unlocked" note
inline constexpr int kUpdateGame = 215;   // the update screen, over everything but
inline constexpr int kBanned = 220;       // the ban screen
inline constexpr int kStoreNotice = 250;  // the note that progress is not kept, over all

}  // namespace floemark::draw_order
