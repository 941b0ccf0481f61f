#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "net/LeftWorkers.h"

namespace {

// A worker left by its client goes on for a while after the process starts to
// exit (as one that Qt holds does): the exit waits for it, so that it still
// ends its work, and the process ends as it meant to.
void LeaveAWorkerAndExit()
{
    auto pEnded = std::make_shared<std::promise<void>>();
    std::future<void> ended = pEnded->get_future();
    std::thread worker([pEnded] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::fputs("the worker ended its work\n", stderr);
        pEnded->set_value();
    });
    appfw::net::LeftWorkers::Hold(std::move(worker), std::move(ended));
    std::exit(3);
}

TEST(LeftWorkersDeathTest, TheExitWaitsForAWorkerLeftRunning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LeaveAWorkerAndExit(), ::testing::ExitedWithCode(3), "the worker ended its work");
}

} // namespace
