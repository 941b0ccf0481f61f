#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QMessageBox>
#include <QAbstractButton>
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
#include "View/MainWindow.h"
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

// Whether count boxes are open, each shown on the screen.
bool BoxesExposed(size_t count)
{
    const std::vector<QMessageBox*> boxes = OpenBoxes();
    return boxes.size() == count && std::all_of(boxes.begin(), boxes.end(), [](QMessageBox* pBox) {
               return pBox->windowHandle() != nullptr && pBox->windowHandle()->isExposed();
           });
}

// Keeps the screen's image, named after what it shows and the screen's size and resolution.
bool SaveScreen(ScreenshotInput& input, QScreen* pScreen, const char* name)
{
    const QImage image = pScreen->grabWindow(0).toImage();
    const qreal scale = pScreen->devicePixelRatio();
    return input.Save(image, QString("%1-xcb-%2x%3-%4dpi.png")
                                 .arg(QString::fromLatin1(name))
                                 .arg(qFloor(pScreen->geometry().width() * scale))
                                 .arg(qFloor(pScreen->geometry().height() * scale))
                                 .arg(qRound(pScreen->logicalDotsPerInchY() * scale)));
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

} // namespace
