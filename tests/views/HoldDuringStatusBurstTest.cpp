#include <atomic>
#include <chrono>
#include <thread>

#include <QMouseEvent>

#include "MainWindowFixture.h"
#include "View/StatusList/StatusMonitorPanel.h"
#include "Watchdog.h"

namespace {

using MainWindowTest = MainWindowFixture;
using Trellick::ShotInfo;
using Trellick::ShotStatus;

constexpr int kShots = 5000;
constexpr int kFirstNumber = 900001;
// The user's hold of the start control: the control acts after 2 s.
constexpr std::chrono::milliseconds kHold(2600);

// A user holds the start control while the window is told of a new status of
// each of 5,000 listed shots, each with its log line, and the services' other
// log lines of the burst come faster than the window lists them: the control
// takes the hold, as it does when nothing else happens. The press and the
// release come as input does, queued behind what the window was sent before.
TEST_F(MainWindowTest, AHoldIsTakenWhileThousandsOfStatusesArrive)
{
    std::vector<ShotInfo> page(kShots);
    for (int i = 0; i < kShots; ++i)
    {
        page[i].ShotNumber = kFirstNumber + i;
        page[i].ShotID = i + 1;
        page[i].Progress = -1.0f;
    }
    FindPanel<StatusMonitorPanel>()->AddShot(page);
    ASSERT_NE(DelayButton(), nullptr);

    Watchdog watchdog("a hold during a burst of statuses");
    const appfw::logging::DateTime time{2024, 3, 1, 8, 41, 25, 0};
    std::atomic<bool> burstSent{false};
    std::atomic<bool> statusesShown{false};
    std::atomic<bool> released{false};
    std::thread downloads([&]() {
        for (int i = 0; i < kShots; ++i)
        {
            m_viewController.SetShotStatus(kFirstNumber + i, ShotStatus::Requested);
            m_viewController.AddLog(appfw::logging::LogLevel::INFO, time, "ProxyDownloadManager",
                                    "Shot download status updated. : Status=Requesting");
        }
        statusesShown = true;
    });
    std::thread services([&]() {
        for (int i = 0; i < 6 * kShots; ++i)
            m_viewController.AddLog(appfw::logging::LogLevel::INFO, time, "ProxyDownloadManager",
                                    "Shot download request.");
        burstSent = true;
    });
    QQuickWidget* pWidget = ButtonWidget();
    std::thread user([&]() {
        while (!burstSent)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const QPointF centre(25, 25);
        QCoreApplication::postEvent(pWidget, new QMouseEvent(QEvent::MouseButtonPress, centre, Qt::LeftButton,
                                                             Qt::LeftButton, Qt::NoModifier));
        std::this_thread::sleep_for(kHold);
        QCoreApplication::postEvent(pWidget, new QMouseEvent(QEvent::MouseButtonRelease, centre, Qt::LeftButton,
                                                             Qt::NoButton, Qt::NoModifier));
        released = true;
    });
    // The window goes on with its events until the user has let go and every
    // status has been shown.
    EXPECT_TRUE(ProcessEventsUntil([&]() { return released && statusesShown; }));
    user.join();
    services.join();
    downloads.join();
    QObject* pButton = DelayButton();
    EXPECT_TRUE(ProcessEventsUntil([pButton]() { return !pButton->property("pressed").toBool(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Controller().m_startCalls, 1) << "the hold was lost";
}

} // namespace
