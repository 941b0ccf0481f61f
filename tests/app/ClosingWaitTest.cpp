#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "Process/ClosingWait.h"
#include "View/GuiThreadCall.h"

namespace {

// A close while a stopping service resets many waiting shots, each through a
// call that waits until the window's thread has run it. The close runs them
// as they come: the looks at the stop (a stop waits up to its budget for the
// service, as the controller's does) do not grow with the calls. Counted, not
// timed: a look comes every 100 ms, and the calls are a hundred.
TEST(ClosingWaitTest, TheStoppingServicesCallsRunAsTheyComeNotOnePerLook)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    constexpr int kCalls = 100;
    QTimer target; // its invokable stop() is the view update
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    int run = 0;
    std::thread service([&] {
        int answered = 0;
        for (int call = 0; call < kCalls; ++call)
            answered += GuiThreadCall::Run(target, "stop") ? 1 : 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            run = answered;
            finished = true;
        }
        ended.notify_all();
    });

    const int looks = ClosingWait::Run([&](int budgetMs) {
        std::unique_lock<std::mutex> lock(mutex);
        return ended.wait_for(lock, std::chrono::milliseconds(budgetMs), [&] { return finished; });
    });
    service.join();
    EXPECT_EQ(kCalls, run);
    EXPECT_LT(looks, kCalls / 2);
}

} // namespace
