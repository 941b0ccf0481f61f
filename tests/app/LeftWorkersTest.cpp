#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <pthread.h>

#include <fstream>
#include <string>

#include "Process/LeftWorkers.h"

namespace {

// The address space of this process, in bytes.
long long VirtualBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoll(line.substr(7)) * 1024;
    return -1;
}

// Workers that ended are joined as others are left, so that a long run that
// leaves many keeps neither their threads nor their stacks.
TEST(LeftWorkersTest, WorkersThatEndedAreJoinedAsOthersAreLeft)
{
    pthread_attr_t attributes;
    size_t stackBytes = 0;
    ASSERT_EQ(0, ::pthread_attr_init(&attributes));
    ASSERT_EQ(0, ::pthread_attr_getstacksize(&attributes, &stackBytes));
    ::pthread_attr_destroy(&attributes);

    const long long before = VirtualBytes();
    for (int i = 0; i < 50; ++i)
    {
        auto pEnded = std::make_shared<std::promise<void>>();
        std::future<void> ended = pEnded->get_future();
        std::promise<void> done;
        std::future<void> workDone = done.get_future();
        std::thread worker([pEnded, &done] {
            done.set_value();
            pEnded->set_value();
        });
        LeftWorkers::Hold(std::move(worker), std::move(ended));
        workDone.wait();
    }
    EXPECT_LT(VirtualBytes() - before, 25 * static_cast<long long>(stackBytes))
        << "the stacks of ended workers are kept";
}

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
    LeftWorkers::Hold(std::move(worker), std::move(ended));
    std::exit(3);
}

TEST(LeftWorkersDeathTest, TheExitWaitsForAWorkerLeftRunning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LeaveAWorkerAndExit(), ::testing::ExitedWithCode(3), "the worker ended its work");
}

// A worker that Qt still holds when the process exits (filing a hostile head
// can take minutes) is not waited for beyond a moment: the process ends with
// the status it was ending with.
void LeaveAHeldWorkerAndExit()
{
    auto pEnded = std::make_shared<std::promise<void>>();
    std::thread worker([pEnded] { std::this_thread::sleep_for(std::chrono::minutes(10)); });
    LeftWorkers::Hold(std::move(worker), pEnded->get_future());
    std::fputs("the program ended its work\n", stderr);
    std::exit(0);
}

TEST(LeftWorkersDeathTest, AWorkerStillHeldAtTheExitIsNotWaitedFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LeaveAHeldWorkerAndExit(), ::testing::ExitedWithCode(0), "the program ended its work");
}

} // namespace
