#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "ShotPageGate.h"

using Trellick::SDK::ShotPageGate;

namespace {

// One pass at a time: a second reader waits until the first gives its pass
// back, and then gets it (the gate spreads the readers out, it drops none).
TEST(ShotPageGate, ASecondReaderWaitsUntilTheFirstGivesThePassBack)
{
    std::atomic<bool> secondIn{false};
    std::future<void> second;
    {
        const ShotPageGate first;
        second = std::async(std::launch::async, [&secondIn]() {
            const ShotPageGate pass;
            secondIn = true;
        });
        EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        EXPECT_FALSE(secondIn);
    }
    ASSERT_EQ(second.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(secondIn);
    // The pass is free again afterwards.
    const ShotPageGate again;
}

} // namespace
