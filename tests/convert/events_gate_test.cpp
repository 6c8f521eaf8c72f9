#include <gtest/gtest.h>

#include <chrono>

#include "convert/run_pacer.h"

namespace vardin {
namespace {

// Due at once, then again once the pause has passed: the window answers
// within a few milliseconds, however fast or slow the calls come.
TEST(EventsGate, DueAtOnceThenAgainAfterThePause) {
    using std::chrono::microseconds;
    const EventsGate::Clock::time_point start{std::chrono::hours(1)};
    const auto pause = std::chrono::milliseconds(4);
    EventsGate gate;
    EXPECT_TRUE(gate.Due(start));
    EXPECT_FALSE(gate.Due(start));  // the very next call, well inside the pause
    EXPECT_FALSE(gate.Due(start + pause - microseconds(1)));
    EXPECT_TRUE(gate.Due(start + pause));
    EXPECT_FALSE(gate.Due(start + pause + microseconds(1)));
}

}  // namespace
}  // namespace vardin
