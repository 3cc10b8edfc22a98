// A fresh process as the tests start one: the shared generator draws the same numbers
// every time, so no test depends on the luck of a draw.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/flow/ProcessState.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

std::vector<int> Draws() {
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(engine::Random::Range(0, 1 << 30));
    return drawn;
}

TEST(ProcessState, EveryTestStartsWithTheSharedGeneratorSeeded) {
    // Nothing has drawn yet in this test: the draws are those of a fresh process.
    const std::vector<int> first = Draws();
    ResetProcessState();
    EXPECT_EQ(Draws(), first);
}

TEST(ProcessState, EveryFreshTestWorldDrawsTheSameNumbers) {
    std::vector<int> first;
    {
        testing_support::GameTestWorld w;
        first = Draws();
    }
    engine::Random::InitState(12345);  // whatever came before
    testing_support::GameTestWorld w;
    EXPECT_EQ(Draws(), first);
}

}  // namespace
}  // namespace floemark
