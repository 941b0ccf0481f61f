#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QQuickWidget>
#include <QTableView>
#include <QWindow>

#include "EventLoop.h"
#include "ProgramFont.h"
#include "ScreenshotSupport.h"
#include "TestConfiguration.h"
#include "TestViewContext.h"
#include "View/MainWindow.h"
#include "View/PanelBase.h"
#include "View/ViewController.h"

namespace {

// The whole main window as the program shows it: the header with an account,
// a download folder and an automatic-download period, the start control, and
// the status monitor filled with a page of 100 shots of the simulated
// service's data set, delivered through the view controller as the
// controller's refresh does. The image is kept for the CI.
TEST(MainWindowScreenshotTest, MainWindowWithTheStatusMonitorFilled)
{
    ScreenshotInput input;
    ASSERT_TRUE(input.Load());
    const ProgramFont font;
    const std::vector<Trellick::ShotInfo>& shots = input.shots;
    const std::string dataSet = input.dataSet.toStdString();

    TestConfiguration configuration;
    configuration.Override("Network.Zephrant.URL", "string", "http://127.0.0.1:18080/");
    configuration.Override("Network.Zephrant.UserID", "string", "crew.one@corvane.example");
    configuration.Override("Local.Download.DirectoryPath", "string", dataSet);
    configuration.Override("Local.AutoDownload.IsEnabled", "bool", "true");
    configuration.Override("Local.AutoDownload.IsStartDateEnabled", "bool", "true");
    configuration.Override("Local.AutoDownload.StartDate", "string", "2026/05/01");
    TestViewContext context;
    ViewController viewController;
    ASSERT_TRUE(viewController.Initialize());
    MainWindow& window = *viewController.GetMainWindow();
    window.resize(1600, 1000);

    viewController.NotifyShotListUpdateStart();
    viewController.SetTotalShotCount(static_cast<int>(shots.size()) + 140);
    viewController.AddShot(shots);
    viewController.NotifyShotListUpdateFinish(0);
    viewController.SetDriveStoragePath(dataSet);
    viewController.AddLog(appfw::logging::LogLevel::INFO, {2026, 5, 1, 9, 0, 0, 0}, "AppController",
                          "Success to login server.");
    ASSERT_TRUE(ProcessEventsUntil([&window]() { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    // Rows that come together are drawn together, a moment later.
    const QTableView* pList = window.GetPanels().front()->findChild<QTableView*>("tblShot");
    ASSERT_TRUE(ProcessEventsUntil([pList]() { return pList->updatesEnabled(); }));
    QCoreApplication::processEvents();

    auto* pControl = window.findChild<QQuickWidget*>("downloadButtonWidget");
    ASSERT_EQ(pControl->status(), QQuickWidget::Ready);
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(input.Save(image, "main-window.png"));

    EXPECT_EQ(image.size(), QSize(1600, 1000));
    EXPECT_GT(DistinctColours(image, image.rect()), 500);
    EXPECT_EQ(window.findChild<QLabel*>("panelTitleLabel")->text(), "Status Monitor");
    EXPECT_EQ(window.findChild<QLabel*>("userIdValueLabel")->text(), "crew.one@corvane.example");
    // The start control is drawn: its ring and icon on the header's grey.
    const QRect control(pControl->mapTo(&window, QPoint(0, 0)), pControl->size());
    EXPECT_GT(DistinctColours(image, control), 4);
}

} // namespace
