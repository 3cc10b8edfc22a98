// Process-wide facts and requests of the running game: quitting, and whether the game
// runs headless. Static state that outlives scene reloads.
#pragma once

namespace engine {

class Application {
public:
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }
    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool h) { headless_ = h; }

private:
    static inline bool quitRequested_ = false;
    static inline bool headless_ = false;
};

}  // namespace engine
