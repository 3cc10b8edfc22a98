// Every test of the game's suites starts as a freshly started game does, with the shared
// generator seeded: a test's draws are the same on every run, alone or after others in
// the same program.
#include <gtest/gtest.h>

#include "game/flow/ProcessState.h"

namespace testing_support {
namespace {

class FreshProcessAtEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { floemark::ResetProcessState(); }
};

// Registered before main runs the tests (GoogleTest's own main).
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessAtEachTest);
    return true;
}();

}  // namespace
}  // namespace testing_support
