#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QLabel>

#include "EventLoop.h"
#include "View/GuiThreadCall.h"
#include "Watchdog.h"

namespace {

// From another thread the call runs on the GUI thread and the caller goes on
// once it has run; a method the target lacks is answered false there.
TEST(GuiThreadCallTest, RunsOnTheGuiThreadAndWaitsForTheCall)
{
    QLabel label;
    bool set = false;
    bool unknown = true;
    QString seen;
    std::atomic<bool> done{false};
    std::thread caller([&]() {
        const QString text = "seven";
        set = GuiThreadCall::Run(label, "setText", Q_ARG(QString, text));
        seen = label.text();
        unknown = GuiThreadCall::Run(label, "setTitle", Q_ARG(QString, text));
        done = true;
    });
    EXPECT_TRUE(ProcessEventsUntil([&]() { return done.load(); }));
    caller.join();
    EXPECT_TRUE(set);
    EXPECT_EQ(seen, "seven") << "the caller went on before the call had run";
    EXPECT_FALSE(unknown);
}

// On the GUI thread nothing could run the call while it waited: it answers
// false at once and runs nothing.
TEST(GuiThreadCallTest, OnTheGuiThreadAnswersFalseWithoutWaiting)
{
    QLabel label;
    Watchdog watchdog("GuiThreadCall::Run on the GUI thread", std::chrono::seconds(30));
    EXPECT_FALSE(GuiThreadCall::Run(label, "setText", Q_ARG(QString, QString("seven"))));
    QCoreApplication::processEvents();
    EXPECT_EQ(label.text(), "");
}

} // namespace
