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

// The configuration's save at the close runs beside the services' stop, on a
// thread of its own: a slow disk holds not the window's thread, whose calls
// keep running meanwhile, and the wait ends only once the save is done, even
// when the services stopped at once.
TEST(ClosingWaitTest, TheSaveRunsBesideTheStopOffTheWindowsThread)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    QTimer target;
    const std::thread::id windowThread = std::this_thread::get_id();
    std::thread::id saveThread;
    bool calledBack = false;
    bool saved = false;
    int stops = 0;
    ClosingWait::Run(
        [&](int) {
            ++stops;
            return true;
        },
        [&] {
            saveThread = std::this_thread::get_id();
            calledBack = GuiThreadCall::Run(target, "stop");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            saved = true;
        });
    EXPECT_TRUE(saved);
    EXPECT_NE(saveThread, windowThread);
    EXPECT_TRUE(calledBack) << "the window's thread ran its events while the save ran";
    EXPECT_EQ(stops, 1) << "a stop that answered true is not asked again";
}

} // namespace
