#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtMath>

#include "BoxLayout.h"
#include "EventLoop.h"
#include "ProgramFont.h"
#include "ScreenshotSupport.h"
#include "TestConfiguration.h"
#include "TestViewContext.h"
#include "Trellick/Model/ModelResult.h"
#include "View/Dialogs/MetaDataEditDialog.h"
#include "View/DownloadedList/DownloadMonitorPanel.h"
#include "View/MainWindow.h"
#include "View/Settings/AppSettingPanel.h"
#include "View/StatusList/StatusMonitorPanel.h"
#include "View/ViewController.h"

namespace {

std::vector<QMessageBox*> OpenBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
    {
        if (auto* pBox = qobject_cast<QMessageBox*>(pWidget); pBox != nullptr && pBox->isVisible())
            boxes.push_back(pBox);
    }
    return boxes;
}

// Whether count boxes are open, each shown on the screen and settled.
bool BoxesExposed(size_t count)
{
    const std::vector<QMessageBox*> boxes = OpenBoxes();
    return BoxLayout::Settled(boxes) && boxes.size() == count;
}

// Keeps the screen's image, named after what it shows, the window manager
// and the screen's size and resolution.
bool SaveScreen(ScreenshotInput& input, QScreen* pScreen, const char* name)
{
    const QImage image = pScreen->grabWindow(0).toImage();
    const qreal scale = pScreen->devicePixelRatio();
    return input.Save(image, QString("%1-%2-%3x%4-%5dpi.png")
                                 .arg(QString::fromLatin1(name),
                                      BoxLayout::Framed() ? qEnvironmentVariable("VIEWS_WINDOW_MANAGER") : "xcb")
                                 .arg(qFloor(pScreen->geometry().width() * scale))
                                 .arg(qFloor(pScreen->geometry().height() * scale))
                                 .arg(qRound(pScreen->logicalDotsPerInchY() * scale)));
}

// Clicks the widget through the X server, at the point of it.
void ClickThroughTheServer(const QWidget& widget, const QPoint& at)
{
    const QPoint point = widget.mapToGlobal(at);
    const qreal scale = widget.devicePixelRatioF();
    QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(qRound(point.x() * scale)),
                                  QString::number(qRound(point.y() * scale)), "click", "1"});
}

// Clicks the lower part of the box's OK, where a title bar laid over it
// would take the click.
void ClickOkThroughTheServer(const QMessageBox& box)
{
    const QAbstractButton* pOk = box.button(QMessageBox::Ok);
    ClickThroughTheServer(*pOk, QPoint(pOk->width() / 2, pOk->height() * 3 / 4));
}

// The messages of a download folder that went read-only while the downloads,
// a combine and a transcode ran, left standing on the desktop's screen over
// the main window: every box can be read to its buttons and answered. The
// screen's image is kept.
TEST(MessageBoxScreenshotTest, FourBoxesAtOnceCanAllBeAnswered)
{
    ScreenshotInput input;
    ASSERT_TRUE(input.Load());
    const ProgramFont font;
    TestConfiguration configuration;
    configuration.Override("Local.Download.DirectoryPath", "string",
                           (input.dataSet + "/footage/crew-one-camera-a-day-two").toStdString());
    configuration.Override("Local.Download.Threshold.MemoryLowerLimit", "int", "1024");
    TestViewContext context;
    ViewController viewController;
    ASSERT_TRUE(viewController.Initialize());
    MainWindow& window = *viewController.GetMainWindow();
    ASSERT_TRUE(ProcessEventsUntil([&window]() { return window.windowHandle() && window.windowHandle()->isExposed(); }));

    for (HRESULT hr : {static_cast<HRESULT>(0xA0050003), MODEL_E_STORAGE_LESS_COMBINE,
                       MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE, MODEL_E_OUT_OF_MEMORY})
        viewController.SetPopupMessage(hr);
    ASSERT_TRUE(ProcessEventsUntil([]() { return BoxesExposed(4); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(SaveScreen(input, window.screen(), "message-boxes"));
    EXPECT_TRUE(BoxLayout::Answerable(OpenBoxes()));
    for (QMessageBox* pBox : OpenBoxes())
        pBox->close();
}

// The five boxes of a download folder gone wrong on the smallest screen, the
// folder's own (a start refused for it) among them: all on the screen and
// readable, and each one's OK, clicked through the X server, closes it, last
// to first. The screen's image is kept.
TEST(MessageBoxScreenshotTest, FiveBoxesWithTheFoldersOwnEachCloseByTheirOk)
{
    ScreenshotInput input;
    ASSERT_TRUE(input.Load());
    const ProgramFont font;
    TestConfiguration configuration;
    configuration.Override("Local.Download.DirectoryPath", "string",
                           (input.dataSet + "/footage/crew-one-camera-a-day-two").toStdString());
    TestViewContext context;
    ViewController viewController;
    ASSERT_TRUE(viewController.Initialize());
    MainWindow& window = *viewController.GetMainWindow();
    ASSERT_TRUE(ProcessEventsUntil([&window]() { return window.windowHandle() && window.windowHandle()->isExposed(); }));

    for (HRESULT hr : {MODEL_E_STORAGE_LESS, MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE, MODEL_E_STORAGE_LESS_COMBINE,
                       static_cast<HRESULT>(0xA0050003)})
        viewController.SetPopupMessage(hr);
    context.m_controller.m_startResult = MODEL_E_INVALID_DIRECTORY;
    window.onDownloadStartButtonActivated();
    ASSERT_TRUE(ProcessEventsUntil([]() { return BoxesExposed(5); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(SaveScreen(input, window.screen(), "five-boxes"));
    EXPECT_TRUE(BoxLayout::Answerable(OpenBoxes()));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    std::vector<QMessageBox*> boxes = OpenBoxes();
    std::reverse(boxes.begin(), boxes.end());
    for (QMessageBox* pBox : boxes)
    {
        QAbstractButton* pOk = pBox->button(QMessageBox::Ok);
        QTest::mouseClick(pBox->windowHandle(), Qt::LeftButton, Qt::NoModifier, pOk->mapTo(pBox, pOk->rect().center()));
    }
    EXPECT_TRUE(ProcessEventsUntil([]() { return OpenBoxes().empty(); }));
    for (QMessageBox* pBox : OpenBoxes())
        pBox->close();
}

// The boxes that only inform, of the panels and of the window, opened at
// once and then one more after the others stood, on a desktop's screen: each
// lies within the screen, none lies over another's OK, title bar and borders
// counted, and each one's OK, clicked through the X server in the order they
// came, closes it. The screen's image is kept at each stage.
TEST(MessageBoxScreenshotTest, PanelBoxesStandApartByTheirFrames)
{
    ScreenshotInput input;
    ASSERT_TRUE(input.Load());
    const ProgramFont font;
    TestConfiguration configuration;
    TestViewContext context;
    ViewController viewController;
    ASSERT_TRUE(viewController.Initialize());
    MainWindow& window = *viewController.GetMainWindow();
    ASSERT_TRUE(ProcessEventsUntil([&window]() {
        return window.windowHandle() && window.windowHandle()->isExposed() &&
               (!BoxLayout::Framed() || window.frameGeometry() != window.geometry());
    }));

    auto* pDownloaded = window.findChild<DownloadMonitorPanel*>();
    auto* pStatus = window.findChild<StatusMonitorPanel*>();
    auto* pSettings = window.findChild<AppSettingPanel*>();
    ASSERT_TRUE(pDownloaded != nullptr && pStatus != nullptr && pSettings != nullptr);
    // In the order they come.
    const QString texts[] = {
        "The download was paused due to a network error.\nPlease check your network or network settings.",
        "It cannot be deleted because the download is in progress.\nPlease stop the download and try again.",
        "The start date is set later than the end date.",
        "Cannot be set because the download is in progress.\nPlease stop the download and then set it again.",
    };
    context.m_controller.m_isDownloadRunning = true;
    viewController.SetPopupMessage(static_cast<HRESULT>(0xA0050003));
    window.SelectPanel(PanelType::DownloadedList);
    pDownloaded->findChild<QPushButton*>("btDelete")->click();
    window.SelectPanel(PanelType::StatusMonitor);
    pStatus->findChild<QCheckBox*>("chkFrom")->setChecked(true);
    pStatus->findChild<QCheckBox*>("chkTo")->setChecked(true);
    pStatus->findChild<QDateEdit*>("calFrom")->setDate(QDate(2024, 2, 2));
    pStatus->findChild<QDateEdit*>("calTo")->setDate(QDate(2024, 2, 1));
    pStatus->findChild<QPushButton*>("btUpdate")->click();
    ASSERT_TRUE(ProcessEventsUntil([]() { return BoxesExposed(3); }));
    ASSERT_TRUE(SaveScreen(input, window.screen(), "panel-boxes-three"));
    EXPECT_TRUE(BoxLayout::Answerable(OpenBoxes()));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    window.SelectPanel(PanelType::ApplicationSetting);
    pSettings->findChild<QPushButton*>("applyButton")->click();
    context.m_controller.m_isDownloadRunning = false;
    ASSERT_TRUE(ProcessEventsUntil([]() { return BoxesExposed(4); }));
    ASSERT_TRUE(SaveScreen(input, window.screen(), "panel-boxes-four"));
    EXPECT_TRUE(BoxLayout::Answerable(OpenBoxes()));

    // Oldest first: a later box's title bar over an earlier box's OK would take its click.
    for (const QString& text : texts)
    {
        const std::vector<QMessageBox*> open = OpenBoxes();
        const auto found =
            std::find_if(open.begin(), open.end(), [&text](QMessageBox* pBox) { return pBox->text() == text; });
        ASSERT_NE(found, open.end()) << "not standing: " << text.toStdString();
        ClickOkThroughTheServer(**found);
        EXPECT_TRUE(ProcessEventsUntil(
            [&text]() {
                const std::vector<QMessageBox*> left = OpenBoxes();
                return std::none_of(left.begin(), left.end(), [&text](QMessageBox* p) { return p->text() == text; });
            },
            10000))
            << "its OK did not close \"" << text.toStdString() << "\"";
    }
    for (QMessageBox* pBox : OpenBoxes())
        pBox->close();
}

// The metadata dialog's box of a failed read stands over the dialog, which
// holds the window below: the dialog's Cancel, clicked through the X server,
// closes the dialog, and the box stays where it stands until its own OK. The
// screen's image is kept with the dialog and after it.
TEST(MessageBoxScreenshotTest, MetadataDialogBoxStaysWhereItStands)
{
    ScreenshotInput input;
    ASSERT_TRUE(input.Load());
    const ProgramFont font;
    TestConfiguration configuration;
    TestViewContext context;
    ViewController viewController;
    ASSERT_TRUE(viewController.Initialize());
    MainWindow& window = *viewController.GetMainWindow();
    ASSERT_TRUE(ProcessEventsUntil([&window]() {
        return window.windowHandle() && window.windowHandle()->isExposed() &&
               (!BoxLayout::Framed() || window.frameGeometry() != window.geometry());
    }));

    context.m_controller.m_metadataReadResult = E_FAIL;
    // As the status list runs it: window-modal over the window.
    auto pDialog = std::make_unique<MetaDataEditDialog>(1201, window.findChild<StatusMonitorPanel*>());
    pDialog->open();
    ASSERT_TRUE(ProcessEventsUntil([&pDialog]() { return BoxesExposed(1) && pDialog->windowHandle()->isExposed(); }));
    ASSERT_TRUE(SaveScreen(input, window.screen(), "metadata-box-over-dialog"));
    const QRect frame = OpenBoxes()[0]->frameGeometry();

    QPushButton* pCancel = pDialog->findChild<QPushButton*>("btnCancel");
    ClickThroughTheServer(*pCancel, pCancel->rect().center());
    ASSERT_TRUE(ProcessEventsUntil([&pDialog]() { return !pDialog->isVisible(); }, 10000));
    pDialog.reset();
    ASSERT_TRUE(ProcessEventsUntil([]() { return BoxesExposed(1); }));
    ASSERT_TRUE(SaveScreen(input, window.screen(), "metadata-box-after-dialog"));
    EXPECT_EQ(OpenBoxes()[0]->frameGeometry(), frame);
    ClickOkThroughTheServer(*OpenBoxes()[0]);
    EXPECT_TRUE(ProcessEventsUntil([]() { return OpenBoxes().empty(); }, 10000));
    for (QMessageBox* pBox : OpenBoxes())
        pBox->close();
}

} // namespace
