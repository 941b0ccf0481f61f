#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QWindow>

#include "EventLoop.h"
#include "ShotDataSet.h"
#include "TestViewContext.h"
#include "View/CustomTableView.h"
#include "View/StatusMonitorPanel.h"

namespace {

int DistinctColours(const QImage& image, const QRect& area)
{
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// The status monitor panel with a page of 100 shots of the simulated service's
// data set, as the controller delivers a refresh, drawn by the X server's
// platform; the panel is made tall enough to show every row, and the image is
// kept for the CI.
TEST(StatusMonitorScreenshotTest, HundredShotsOfTheDataSet)
{
    const QString dataSet = qEnvironmentVariable("VIEWS_DATASET_DIR");
    const QString artifacts = qEnvironmentVariable("VIEWS_ARTIFACT_DIR");
    ASSERT_FALSE(dataSet.isEmpty() || artifacts.isEmpty()) << "VIEWS_DATASET_DIR and VIEWS_ARTIFACT_DIR are needed";
    std::vector<Trellick::ShotInfo> shots;
    QString error;
    ASSERT_TRUE(ShotDataSet::Load(dataSet, shots, error)) << error.toStdString();
    ASSERT_EQ(shots.size(), 100u);

    TestViewContext context;
    StatusMonitorPanel panel(nullptr, nullptr);
    panel.SetUpdateEnable(false);
    panel.ClearShotList();
    panel.SetTotalShotCount(static_cast<int>(shots.size()));
    panel.AddShot(shots);
    panel.SetUpdateEnable(true);
    panel.SetDriveStoragePath(dataSet.toStdString());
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
    ASSERT_TRUE(QDir().mkpath(artifacts));
    const QString file = QDir(artifacts).filePath("status-monitor-panel.png");
    ASSERT_TRUE(image.save(file)) << file.toStdString();
    std::cout << "screenshot: " << file.toStdString() << " (" << image.width() << " x " << image.height() << ")\n";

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
