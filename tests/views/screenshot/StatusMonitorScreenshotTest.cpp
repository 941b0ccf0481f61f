#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QWindow>

#include "EventLoop.h"
#include "ProgramFont.h"
#include "ScreenshotSupport.h"
#include "TestViewContext.h"
#include "View/StatusList/StatusMonitorPanel.h"
#include "View/Widgets/CustomTableView.h"

namespace {

// The status monitor panel with a page of 100 shots of the simulated service's
// data set, as the controller delivers a refresh, drawn by the X server's
// platform; the panel is made tall enough to show every row, and the image is
// kept for the CI.
TEST(StatusMonitorScreenshotTest, HundredShotsOfTheDataSet)
{
    ScreenshotInput input;
    ASSERT_TRUE(input.Load());
    const ProgramFont font;
    const std::vector<Trellick::ShotInfo>& shots = input.shots;
    ASSERT_EQ(shots.size(), 100u);

    TestViewContext context;
    StatusMonitorPanel panel(nullptr, nullptr);
    panel.SetUpdateEnable(false);
    panel.ClearShotList();
    panel.SetTotalShotCount(static_cast<int>(shots.size()));
    panel.AddShot(shots);
    panel.SetUpdateEnable(true);
    panel.SetDriveStoragePath(input.dataSet.toStdString());
    panel.resize(1900, 1000);
    panel.show();
    auto* pTable = panel.findChild<CustomTableView*>("tblShot");
    ASSERT_TRUE(ProcessEventsUntil([&panel]() { return panel.windowHandle() && panel.windowHandle()->isExposed(); }));

    // Grow the panel until the table needs no vertical scroll bar.
    const int extra = pTable->verticalHeader()->length() - pTable->viewport()->height() + 40;
    panel.resize(1900, panel.height() + std::max(0, extra));
    ASSERT_TRUE(ProcessEventsUntil([pTable]() { return !pTable->verticalScrollBar()->isVisible(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(pTable->model()->rowCount(), 100);
    pTable->selectRow(2);
    QCoreApplication::processEvents();

    const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(input.Save(image, "status-monitor-panel.png"));

    EXPECT_GT(DistinctColours(image, image.rect()), 500);
    // Every row is inside the view and drawn: its thumbnail cell holds an image.
    const QRect viewport(pTable->viewport()->mapTo(&panel, QPoint(0, 0)), pTable->viewport()->size());
    for (int row = 0; row < 100; ++row)
    {
        const QRect cell = pTable->visualRect(pTable->model()->index(row, ShotListModel::Thumbnail));
        const QRect onPanel = cell.translated(viewport.topLeft());
        ASSERT_TRUE(viewport.contains(onPanel)) << "row " << row;
        EXPECT_GT(DistinctColours(image, onPanel.adjusted(2, 2, -2, -2)), 20) << "row " << row;
    }
}

} // namespace
