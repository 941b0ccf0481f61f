#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>
#include <QtMath>

#include "EventLoop.h"
#include "ProgramFont.h"
#include "ScreenshotSupport.h"
#include "TestConfiguration.h"
#include "TestViewContext.h"
#include "TextFit.h"
#include "View/Dialogs/MetaDataEditDialog.h"
#include "View/DownloadedList/DownloadShotListModel.h"
#include "View/DrawerMenu.h"
#include "View/MainWindow.h"
#include "View/PanelBase.h"
#include "View/StatusList/ShotListModel.h"
#include "View/ViewController.h"
#include "View/Widgets/ElidedLabel.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

// The views' texts as a user meets them: the whole main window as it opens
// on the screen, scaled as the desktop's dpi asks, with the program's font and
// realistic data in every panel (the data set's shots and authors, a download
// at "2/2 : 100.00%", the third page of 230 shots, an automatic-download
// period with both dates, a long download folder). The window must lie within
// the screen's free area, and every text of every panel must fit the room its
// widget gives it (a panel larger than the window scrolls); so must those of
// the drawer menu and the metadata dialog. Each image is kept in the artifact
// folder.
class WindowTextFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_input.Load());
        m_configuration.Override("Network.Zephrant.URL", "string", "http://127.0.0.1:18080/");
        m_configuration.Override("Network.Zephrant.UserID", "string", "crew.one@corvane.example");
        m_configuration.Override("Local.Download.DirectoryPath", "string", LongFolder().toStdString());
        m_configuration.Override("Local.AutoDownload.IsEnabled", "bool", "true");
        m_configuration.Override("Local.AutoDownload.IsStartDateEnabled", "bool", "true");
        m_configuration.Override("Local.AutoDownload.StartDate", "string", "2024/05/15");
        m_configuration.Override("Local.AutoDownload.IsEndDateEnabled", "bool", "true");
        m_configuration.Override("Local.AutoDownload.EndDate", "string", "2024/05/20");
    }
    // A download folder of 150 characters.
    QString LongFolder() const
    {
        QString folder = m_input.dataSet + "/footage";
        while (folder.size() < 150)
            folder += "/crew-one-camera-a-day-two";
        return folder.left(150);
    }
    // The images of one run are told apart by platform, screen size (in
    // pixels) and the scaled dpi.
    QString ImageName(const QString& what) const
    {
        const QScreen* pScreen = QGuiApplication::primaryScreen();
        const qreal scale = pScreen->devicePixelRatio();
        return QString("text-fit-%1-%2x%3-%4dpi-%5.png")
            .arg(QGuiApplication::platformName())
            .arg(qFloor(pScreen->geometry().width() * scale))
            .arg(qFloor(pScreen->geometry().height() * scale))
            .arg(qRound(pScreen->logicalDotsPerInchY() * pScreen->devicePixelRatio()))
            .arg(what);
    }

    void Fill(ViewController& viewController, MainWindow& window)
    {
        std::vector<ShotInfo> shots = m_input.shots;
        ShotInfo& done = shots[2];
        done.Status = ShotStatus::Downloading;
        done.TotalClips = 2;
        done.DownloadedClips = 2;
        done.Progress = 1.0f;
        done.DownloadSpeed = 9999999;
        done.RemainingTime = 400000;

        // The third page of 230 shots, as the controller delivers it after
        // the page was chosen.
        viewController.NotifyShotListUpdateStart();
        viewController.SetTotalShotCount(230);
        viewController.AddShot(shots);
        viewController.NotifyShotListUpdateFinish(0);
        window.findChild<QComboBox*>("cbPage")->setCurrentIndex(2);
        viewController.NotifyShotListUpdateStart();
        viewController.SetTotalShotCount(230);
        viewController.AddShot(std::vector<ShotInfo>(shots.begin(), shots.begin() + 30));
        viewController.NotifyShotListUpdateFinish(0);
        viewController.SetDriveStoragePath(m_input.dataSet.toStdString());
        // The widest total the count shows ("%d" of the service's total).
        window.GetPanels()[0]->findChild<QLabel*>("lblShotCount")->setText("2147483647");

        std::vector<ShotInfo> downloaded = m_input.shots;
        for (size_t i = 0; i < downloaded.size(); ++i)
        {
            downloaded[i].ShotID = static_cast<int64_t>(i) + 1;
            downloaded[i].Status = i % 7 == 3 ? ShotStatus::Error : ShotStatus::Downloaded;
            downloaded[i].IsCombined = i % 3 == 0;
            downloaded[i].IsTranscoded = i % 6 == 0;
        }
        viewController.NotifyDownloadShotListUpdateStart();
        viewController.SetDownloadShotList(downloaded);
        viewController.NotifyDownloadShotListUpdateFinish(0);

        for (int i = 0; i < 40; ++i)
        {
            const bool error = i % 5 == 4;
            viewController.AddLog(error ? appfw::logging::LogLevel::ERROR : appfw::logging::LogLevel::INFO,
                                  {2026, 12, 28, 23, 59, 58, 0}, "AppController",
                                  error ? "[0xA1010100] Shot download request dropped: not found shot on Zephrant "
                                          "server. : ShotNumber=1042"
                                        : "[0xA1010108] Failed to login server.");
        }
        QCoreApplication::processEvents();
    }

    ScreenshotInput m_input;
    const ProgramFont m_font;
    TestConfiguration m_configuration;
    TestViewContext m_context;
};

QStringList SortArrows()
{
    return {QCoreApplication::translate("StatusMonitorPanel", "ShotListColumn.Ascending"),
            QCoreApplication::translate("StatusMonitorPanel", "ShotListColumn.Descending")};
}

// The area that scrolls the panel, when one does.
QScrollArea* ScrollAreaOf(QWidget& panel)
{
    QWidget* pViewport = panel.parentWidget();
    auto* pArea = pViewport != nullptr ? qobject_cast<QScrollArea*>(pViewport->parentWidget()) : nullptr;
    return pArea != nullptr && pArea->widget() == &panel ? pArea : nullptr;
}

bool IsExposed(const QWidget& window)
{
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
}

QList<int> Range(int first, int last)
{
    QList<int> sections;
    for (int section = first; section <= last; ++section)
        sections << section;
    return sections;
}

TEST_F(WindowTextFitTest, EveryTextOfEveryPanelFits)
{
    ViewController viewController;
    ASSERT_TRUE(viewController.Initialize());
    MainWindow& window = *viewController.GetMainWindow();
    // The offscreen platform's screen is a stand-in of 800 x 600: there the
    // window takes the size of a desktop's.
    const bool offscreen = QGuiApplication::platformName() == "offscreen";
    if (offscreen)
        window.resize(1400, 1000);
    Fill(viewController, window);
    ASSERT_TRUE(ProcessEventsUntil([&window]() { return IsExposed(window); }));

    // Within the screen's free area, in the screen's pixels. (A window
    // manager's frame around it is the window manager's to fit.)
    const QScreen* pScreen = window.screen();
    const qreal scale = pScreen->devicePixelRatio();
    const QRect pixels(window.geometry().topLeft() * scale, window.geometry().size() * scale);
    const QRect available(pScreen->availableGeometry().topLeft() * scale, pScreen->availableGeometry().size() * scale);
    EXPECT_TRUE(offscreen || available.contains(pixels))
        << "window " << pixels.x() << "," << pixels.y() << " " << pixels.width() << "x" << pixels.height() << " on "
        << available.width() << "x" << available.height();
    // The long folder is shown shortened, whole in its tool tip.
    auto* pFolder = window.findChild<ElidedLabel*>("downloadFolderValueLabel");
    EXPECT_EQ(pFolder->text(), LongFolder());
    EXPECT_TRUE(pFolder->IsElided());
    // Shortened for any room, in the header's font, it fits that room in whole
    // pixels (the window's own width hides an overflow of one pixel at most
    // folders).
    {
        ElidedLabel label;
        label.setFont(pFolder->font());
        label.setText(("/check/work/main/build/views-dataset/footage" +
                       QString("/crew-one-camera-a-day-two").repeated(5)).left(150));
        for (int width = 100; width < 1000; ++width)
        {
            label.setFixedWidth(width);
            ASSERT_LE(label.fontMetrics().horizontalAdvance(label.GetShownText()), label.contentsRect().width())
                << width;
        }
    }

    const struct
    {
        PanelType type;
        const char* name;
    } panels[] = {
        {PanelType::StatusMonitor, "status-monitor"}, {PanelType::DownloadedList, "downloaded-list"},
        {PanelType::ApplicationSetting, "application-setting"}, {PanelType::NetworkSetting, "network-setting"},
        {PanelType::SupportInfo, "support-info"}, {PanelType::Log, "log"},
    };
    for (const auto& panel : panels)
    {
        window.SelectPanel(panel.type);
        PanelBase* pPanel = window.GetCurrentPanel();
        // A selected row shows its large thumbnail.
        if (auto* pTable = pPanel->findChild<QTableView*>("tblShot"))
            pTable->selectRow(0);
        QCoreApplication::processEvents();
        ASSERT_TRUE(m_input.Save(window.grab().toImage(), ImageName(panel.name)));
        // A panel larger than the window, scrolled to its far end.
        if (QScrollArea* pArea = ScrollAreaOf(*pPanel))
        {
            QScrollBar* const bars[] = {pArea->horizontalScrollBar(), pArea->verticalScrollBar()};
            if (bars[0]->maximum() > 0 || bars[1]->maximum() > 0)
            {
                for (QScrollBar* pBar : bars)
                    pBar->setValue(pBar->maximum());
                QCoreApplication::processEvents();
                ASSERT_TRUE(m_input.Save(window.grab().toImage(), ImageName(QString(panel.name) + "-scrolled")));
                for (QScrollBar* pBar : bars)
                    pBar->setValue(0);
            }
        }

        std::vector<TextFit::Misfit> misfits = TextFit::CheckWidgets(window);
        const auto add = [&misfits](std::vector<TextFit::Misfit> more) {
            misfits.insert(misfits.end(), more.begin(), more.end());
        };
        // Header titles keep their weight when a row is selected: the columns
        // were made for titles in the regular weight.
        for (const QTableView* pTable : pPanel->findChildren<QTableView*>())
            EXPECT_FALSE(pTable->horizontalHeader()->highlightSections()) << pTable->objectName().toStdString();
        if (panel.type == PanelType::StatusMonitor)
        {
            const auto* pTable = pPanel->findChild<QTableView*>("tblShot");
            add(TextFit::CheckHeader(*pTable->horizontalHeader(), Range(2, ShotListModel::ColumnCount - 1),
                                     SortArrows()));
            add(TextFit::CheckCells(*pTable, {ShotListModel::Progress, ShotListModel::DownloadSpeed,
                                              ShotListModel::LeftTime, ShotListModel::Updated,
                                              ShotListModel::CreateDate}));
        }
        if (panel.type == PanelType::DownloadedList)
        {
            const auto* pTable = pPanel->findChild<QTableView*>("tblShot");
            add(TextFit::CheckHeader(*pTable->horizontalHeader(), Range(1, DownloadShotListModel::ColumnCount - 1),
                                     SortArrows()));
            add(TextFit::CheckCells(*pTable, {DownloadShotListModel::Updated, DownloadShotListModel::CreateDate}));
        }
        if (panel.type == PanelType::Log)
        {
            const auto* pTable = pPanel->findChild<QTableView*>("logView");
            add(TextFit::CheckHeader(*pTable->horizontalHeader(), {}, {}));
            add(TextFit::CheckCells(*pTable, {0, 1, 2}));
        }
        EXPECT_TRUE(misfits.empty()) << panel.name << ":\n" << Describe(misfits).toStdString();

        // The filter of a shot list, expanded.
        if (auto* pFilter = pPanel->findChild<QCheckBox*>("chkGroup"))
        {
            pFilter->click();
            QCoreApplication::processEvents();
            ASSERT_TRUE(m_input.Save(window.grab().toImage(), ImageName(QString(panel.name) + "-filter")));
            const std::vector<TextFit::Misfit> filterMisfits = TextFit::CheckWidgets(*pPanel);
            EXPECT_TRUE(filterMisfits.empty()) << panel.name << " filter:\n" << Describe(filterMisfits).toStdString();
            pFilter->click();
        }
    }

    // The drawer menu's entries, once it has slid in.
    window.findChild<QPushButton*>("menuButton")->click();
    auto* pMenu = window.findChild<DrawerMenu*>();
    ASSERT_NE(pMenu, nullptr);
    QWidget* pMenuPanel = pMenu->findChild<QWidget*>("menuPanel");
    ASSERT_TRUE(ProcessEventsUntil([pMenuPanel]() { return pMenuPanel->pos() == QPoint(0, 0); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_input.Save(window.grab().toImage(), ImageName("drawer-menu")));
    const std::vector<TextFit::Misfit> menuMisfits = TextFit::CheckWidgets(*pMenu);
    EXPECT_TRUE(menuMisfits.empty()) << "drawer menu:\n" << Describe(menuMisfits).toStdString();

    // The metadata of a shot of the data set, being edited.
    m_context.m_controller.m_metadata = m_input.shots[1].Metadata;
    MetaDataEditDialog dialog(m_input.shots[1].ShotNumber, &window);
    dialog.show();
    ASSERT_TRUE(ProcessEventsUntil([&dialog]() { return IsExposed(dialog); }));
    ASSERT_TRUE(m_input.Save(dialog.grab().toImage(), ImageName("metadata-edit")));
    const std::vector<TextFit::Misfit> dialogMisfits = TextFit::CheckWidgets(dialog);
    EXPECT_TRUE(dialogMisfits.empty()) << "metadata edit:\n" << Describe(dialogMisfits).toStdString();
}

} // namespace
