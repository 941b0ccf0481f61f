#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "View/GuiThreadCall.h"

namespace {

// A view update from a service thread that waits in the GUI thread's queue
// when the application object goes (the program ends): the update answers
// false and the service thread goes on, instead of waiting for ever. Exits
// with 3 then, with 2 when the update still waits after a generous while.
void EndTheApplicationWithACallQueued()
{
    QTimer target;
    std::promise<bool> answered;
    std::future<bool> answer = answered.get_future();
    std::thread service([&]() { answered.set_value(GuiThreadCall::Run(target, "stop")); });
    // The call is queued; the GUI thread never gets to it before the end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    delete QCoreApplication::instance();
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        std::_Exit(2);
    service.join();
    std::_Exit(answer.get() ? 4 : 3);
}

TEST(GuiThreadCallDeathTest, ACallQueuedWhenTheApplicationGoesAnswersFalse)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EXIT(EndTheApplicationWithACallQueued(), ::testing::ExitedWithCode(3), "");
}

} // namespace
