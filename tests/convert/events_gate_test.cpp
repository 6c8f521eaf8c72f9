#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "convert/run_pacer.h"

namespace vardin {
namespace {

// Due at once, then again once the pause has passed: the window answers
// within a few milliseconds, however fast or slow the calls come.
TEST(EventsGate, DueAtOnceThenAgainAfterThePause) {
    EventsGate gate;
    EXPECT_TRUE(gate.Due());
    EXPECT_FALSE(gate.Due());  // the very next call, well inside the pause
    std::this_thread::sleep_for(EventsGate::kEvery + std::chrono::milliseconds(1));
    EXPECT_TRUE(gate.Due());
}

}  // namespace
}  // namespace vardin
