#include <atomic>
#include <chrono>
#include <thread>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>

#include "MainWindowFixture.h"
#include "ProgramFont.h"
#include "Trellick/Model/ModelResult.h"
#include "View/DrawerMenu.h"
#include "View/ElidedLabel.h"
#include "View/StatusMonitorPanel.h"
#include "Watchdog.h"

namespace {

using Trellick::ShotStatus;

// The tool tip that the widget shows where the pointer rests on it.
QString ToolTipOf(QWidget& widget)
{
    QToolTip::hideText();
    EXPECT_TRUE(ProcessEventsUntil([]() { return !QToolTip::isVisible(); }));
    const QPoint centre = widget.rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget.mapToGlobal(centre));
    QCoreApplication::sendEvent(&widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Both start/stop documents load and offer the hold-to-activate button.
TEST(StartStopDocumentTest, BothDocumentsLoadWithTheirButton)
{
    for (const char* document : {"qrc:/View/DownloadStartButton.qml", "qrc:/View/DownloadStopButton.qml"})
    {
        QQuickWidget widget;
        widget.setResizeMode(QQuickWidget::SizeRootObjectToView);
        widget.setSource(QUrl(document));
        ASSERT_EQ(widget.status(), QQuickWidget::Ready) << document;
        QObject* pButton = widget.rootObject()->findChild<QObject*>("delayButton");
        ASSERT_NE(pButton, nullptr) << document;
        EXPECT_EQ(pButton->property("delay").toInt(), 2000);
        EXPECT_EQ(widget.rootObject()->width(), 50);
    }
}

// Every text of the window, its drawer menu included, has its size in
// pixels: the size its layout was made for, at any logical dpi.
TEST(MainWindowFontTest, EveryFontIsInPixels)
{
    const ProgramFont font;
    TestConfiguration configuration;
    TestViewContext context;
    ViewController viewController;
    ASSERT_TRUE(viewController.Initialize());
    MainWindow& window = *viewController.GetMainWindow();
    window.findChild<QPushButton*>("menuButton")->click();
    ASSERT_NE(window.findChild<DrawerMenu*>(), nullptr);
    QStringList inPoints;
    for (const QWidget* pWidget : window.findChildren<QWidget*>())
    {
        if (pWidget->font().pixelSize() <= 0)
            inPoints << pWidget->objectName() + ": " + QString::number(pWidget->font().pointSizeF()) + " pt";
    }
    EXPECT_TRUE(inPoints.isEmpty()) << inPoints.join('\n').toStdString();
}

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, ControlFollowsTheDownloadState)
{
    EXPECT_EQ(ButtonWidget()->status(), QQuickWidget::Ready);
    EXPECT_FALSE(ShowsStopButton());
    EXPECT_NE(DelayButton(), nullptr);

    Controller().m_isDownloadRunning = true;
    Window().UpdateDownloadButtonState();
    EXPECT_EQ(ButtonWidget()->status(), QQuickWidget::Ready);
    EXPECT_TRUE(ShowsStopButton());
    EXPECT_NE(DelayButton(), nullptr);
}

TEST_F(MainWindowTest, TitleVersionAndSupportPageComeFromTheApplication)
{
    EXPECT_EQ(Window().windowTitle(), "Trellick Lite Ver.1.0.8");
    EXPECT_EQ(Find<QLabel>("appTitleLabel")->text(), "Trellick Lite");
    EXPECT_EQ(Find<QLabel>("appVersionLabel")->text(), "Ver.1.0.8");
    EXPECT_FALSE(Find<QLabel>("appIconLabel")->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(Find<QLabel>("supportSiteUrlLabel_en")->text(), "URL(ENG):");
    EXPECT_EQ(Find<QLabel>("supportSiteUrlLabel_jp")->text(), "URL(JPN):");
    const QString english = "https://support.corvane.example/trellick-lite/en/";
    EXPECT_EQ(Find<QLabel>("supportSiteUrlLinkLabel_en")->text(),
              "<a href=\"" + english + "\"><font color=#45A7D7>" + english + "</font></a>");
    EXPECT_TRUE(Find<QLabel>("supportSiteUrlLinkLabel_jp")->text().contains("/trellick-lite/ja/"));
}

// The drawer's entries switch the panel stack and the title; a second press
// of the menu button while the drawer is open opens no second drawer.
TEST_F(MainWindowTest, DrawerMenuSelectsEachPanelAndNamesIt)
{
    const struct
    {
        const char* button;
        PanelType type;
        const char* title;
    } entries[] = {
        {"downloadedListButton", PanelType::DownloadedList, "Downloaded list"},
        {"appSettingButton", PanelType::ApplicationSetting, "Application Setting"},
        {"networkSettingButton", PanelType::NetworkSetting, "Network Setting"},
        {"supportInfoButton", PanelType::SupportInfo, "Support Info"},
        {"logButton", PanelType::Log, "Log"},
        {"statusMonitorButton", PanelType::StatusMonitor, "Status Monitor"},
    };
    EXPECT_EQ(Find<QLabel>("panelTitleLabel")->text(), "Status Monitor");
    ASSERT_EQ(Window().GetPanels().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Window().GetPanels()[i]->GetPanelType(), static_cast<PanelType>(i + 1));

    for (const auto& entry : entries)
    {
        Find<QPushButton>("menuButton")->click();
        Find<QPushButton>("menuButton")->click();
        ASSERT_EQ(Window().findChildren<DrawerMenu*>().size(), 1) << entry.button;
        Window().findChild<DrawerMenu*>()->findChild<QPushButton*>(entry.button)->click();
        ASSERT_NE(Window().GetCurrentPanel(), nullptr);
        EXPECT_EQ(Window().GetCurrentPanel()->GetPanelType(), entry.type);
        EXPECT_TRUE(Find<QStackedWidget>("stackedWidget")->currentWidget()->isAncestorOf(Window().GetCurrentPanel()));
        EXPECT_TRUE(Window().GetCurrentPanel()->isVisible());
        EXPECT_EQ(Find<QLabel>("panelTitleLabel")->text(), entry.title);
        // The drawer goes once it has slid out.
        EXPECT_TRUE(ProcessEventsUntil([this]() { return Window().findChild<DrawerMenu*>() == nullptr; }));
    }
}

TEST_F(MainWindowTest, MinimizeShrinksTheWindowToItsHeaderAndBack)
{
    const int width = Window().width();
    const int height = Window().height();
    QWidget* const body[] = {Find("panelTitleLabel"), Find("stackedWidget"), Find("separateLine"),
                             Find("menuButton")};

    Find<QCheckBox>("minimizeCheckBox")->click();
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Window().height() == 77; })) << Window().height();
    EXPECT_EQ(Window().width(), width);
    EXPECT_EQ(Window().maximumHeight(), 77);
    for (QWidget* pWidget : body)
        EXPECT_TRUE(pWidget->isHidden()) << pWidget->objectName().toStdString();

    Find<QCheckBox>("minimizeCheckBox")->click();
    EXPECT_TRUE(ProcessEventsUntil([this, height]() { return Window().height() == height; })) << Window().height();
    EXPECT_EQ(Window().width(), width);
    for (QWidget* pWidget : body)
        EXPECT_FALSE(pWidget->isHidden()) << pWidget->objectName().toStdString();
}

TEST_F(MainWindowTest, TopMostKeepsTheWindowAboveOthers)
{
    Find<QCheckBox>("topMostCheckBox")->click();
    EXPECT_TRUE(Window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    Find<QCheckBox>("topMostCheckBox")->click();
    EXPECT_FALSE(Window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Holding the start control briefly does nothing; holding it two seconds
// starts the downloads.
TEST_F(MainWindowTest, HoldingTheControlTwoSecondsStartsTheDownloads)
{
    QQuickWidget* pWidget = ButtonWidget();
    QObject* pButton = DelayButton();
    ASSERT_NE(pButton, nullptr);
    const QPoint centre(25, 25);

    QTest::mousePress(pWidget, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(ProcessEventsUntil([pButton]() { return pButton->property("progress").toDouble() > 0.05; }));
    QTest::mouseRelease(pWidget, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(ProcessEventsUntil([pButton]() { return pButton->property("progress").toDouble() == 0.0; }));
    EXPECT_EQ(Controller().m_startCalls, 0);

    QTest::mousePress(pWidget, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_startCalls == 1; }));
    QTest::mouseRelease(pWidget, Qt::LeftButton, Qt::NoModifier, centre);
}

// The start's failures with their messages; every failure loads the start
// control again.
TEST_F(MainWindowTest, StartFailuresShowTheirMessage)
{
    const struct
    {
        HRESULT code;
        const char* message;
    } cases[] = {
        {S_OK, nullptr},
        {S_FALSE, nullptr},
        {MODEL_E_NETWORK_SETTINGS, "Network connection failed.\nPlease check your network or network settings."},
        {MODEL_E_SETTINGS, "Download location not found.\nPlease check your application settings."},
        {MODEL_E_INVALID_DIRECTORY, "Please check the existence of the destination folder and access rights."},
        {MODEL_E_DIRECTORY_IN_USE, "Destination folder is in use by another running copy of this application.\n"
                                   "Please check your application settings."},
        {E_FAIL, nullptr},
    };
    for (const auto& c : cases)
    {
        m_boxes.m_boxes.clear();
        Controller().m_startResult = c.code;
        const int starts = Controller().m_startCalls;
        const int refreshes = Controller().m_isDownloadRunningCalls;
        Activate();
        EXPECT_EQ(Controller().m_startCalls, starts) << "the step runs after the control's handler";
        ASSERT_TRUE(ProcessEventsUntil([&]() { return Controller().m_startCalls == starts + 1; }));
        if (FAILED(c.code))
        {
            EXPECT_TRUE(ProcessEventsUntil([&]() { return Controller().m_isDownloadRunningCalls == refreshes + 1; }));
            EXPECT_FALSE(ShowsStopButton());
        }
        else
        {
            QCoreApplication::processEvents();
            EXPECT_EQ(Controller().m_isDownloadRunningCalls, refreshes) << std::hex << c.code;
        }
        if (c.message == nullptr)
        {
            EXPECT_TRUE(m_boxes.m_boxes.empty()) << std::hex << c.code;
            continue;
        }
        ASSERT_EQ(m_boxes.m_boxes.size(), 1u) << std::hex << c.code;
        EXPECT_EQ(m_boxes.m_boxes[0].text, c.message);
        EXPECT_EQ(m_boxes.m_boxes[0].title, "Error");
        EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(m_boxes.m_boxes[0].buttons, QMessageBox::Ok);
    }
}

// The stop repeats while the service is still stopping, and ends on any other
// answer; two stops queued at once both end (the second finds the service stopped).
TEST_F(MainWindowTest, StopsEndOnEveryAnswerButTheTimeOut)
{
    Controller().m_isDownloadRunning = true;
    Window().UpdateDownloadButtonState();
    ASSERT_TRUE(ShowsStopButton());
    const struct
    {
        std::deque<HRESULT> answers;
        int activations;
        int calls;
    } cases[] = {
        {{MODEL_E_TIMEOUT, MODEL_E_TIMEOUT, S_OK}, 1, 3},
        {{S_FALSE}, 1, 1},
        {{E_FAIL}, 1, 1},
        {{MODEL_E_TIMEOUT, E_FAIL}, 1, 2},
        // The second stop runs inside the first one's wait and ends with
        // "already stopped"; so does the first one then.
        {{MODEL_E_TIMEOUT, S_OK}, 2, 3},
    };
    for (const auto& c : cases)
    {
        Watchdog watchdog("stop loop");
        Controller().m_stopAnswers = c.answers;
        Controller().m_stopCalls = 0;
        for (int i = 0; i < c.activations; ++i)
            Activate();
        EXPECT_TRUE(ProcessEventsUntil([&]() { return Controller().m_stopCalls == c.calls; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(Controller().m_stopCalls, c.calls);
    }
}

// A service that sends a view update for each of many shots on its way out
// (each a call that waits for this thread) is not held a try of the stop per
// update: the updates run as they come between the tries.
TEST_F(MainWindowTest, UpdatesSentWhileStoppingRunAsTheyCome)
{
    Controller().m_isDownloadRunning = true;
    Window().UpdateDownloadButtonState();
    ASSERT_TRUE(ShowsStopButton());
    constexpr int kUpdates = 150;
    std::atomic<int> delivered{0};
    std::atomic<bool> finished{false};
    bool stopped = false;
    std::thread service;
    Controller().m_stopHandler = [&](int timeoutMs) {
        if (!service.joinable())
        {
            service = std::thread([&]() {
                for (int i = 0; i < kUpdates; ++i)
                    QMetaObject::invokeMethod(&Window(), [&]() { ++delivered; }, Qt::BlockingQueuedConnection);
                finished = true;
            });
        }
        // As a service's stop does: it waits its budget for the service to end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!finished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopped = finished;
        return stopped ? S_OK : MODEL_E_TIMEOUT;
    };

    {
        Watchdog watchdog("stop loop");
        Activate();
        EXPECT_TRUE(ProcessEventsUntil([&]() { return stopped; }));
    }
    service.join();
    EXPECT_EQ(delivered.load(), kUpdates);
    EXPECT_LT(Controller().m_stopCalls, kUpdates / 10) << "tries of the stop";
}

TEST_F(MainWindowTest, CloseIsRefusedWhileDownloadingAndConfirmedDuringCombineOrTranscode)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const char* const refusal =
        "It cannot be closed because the download is in progress.\nPlease stop the download and try again.";
    const char* const question = "Are you sure you want to abort the join or conversion process that is in progress?";
    const struct
    {
        bool downloading;
        bool combining;
        bool transcoding;
        QMessageBox::StandardButton answer;
        const char* message;
        bool closes;
    } cases[] = {
        {true, true, false, QMessageBox::Ok, refusal, false},
        {false, true, false, QMessageBox::No, question, false},
        {false, false, true, QMessageBox::No, question, false},
        {false, true, false, QMessageBox::Yes, question, true},
        {false, false, false, QMessageBox::NoButton, nullptr, true},
    };
    for (const auto& c : cases)
    {
        Window().show();
        m_boxes.m_boxes.clear();
        m_boxes.m_userAnswer = c.answer;
        Controller().m_isDownloadRunning = c.downloading;
        Controller().m_isCombineRunning = c.combining;
        Controller().m_isTranscodeRunning = c.transcoding;
        Controller().m_combineStopAnswers = {MODEL_E_TIMEOUT, S_OK};
        Controller().m_transcodeStopAnswers = {MODEL_E_TIMEOUT, MODEL_E_TIMEOUT, S_OK};
        Controller().m_combineStopCalls = Controller().m_transcodeStopCalls = 0;

        EXPECT_EQ(Window().close(), c.closes);
        EXPECT_EQ(Window().isVisible(), !c.closes);
        EXPECT_EQ(Controller().m_combineStopCalls, c.closes ? 2 : 0);
        EXPECT_EQ(Controller().m_transcodeStopCalls, c.closes ? 3 : 0);
        if (c.message == nullptr)
        {
            EXPECT_TRUE(m_boxes.m_boxes.empty());
            continue;
        }
        ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes.m_boxes[0].text, c.message);
        if (c.downloading)
        {
            EXPECT_EQ(m_boxes.m_boxes[0].title, "Error");
            EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::Critical);
            EXPECT_EQ(m_boxes.m_boxes[0].buttons, QMessageBox::Ok);
        }
        else
        {
            EXPECT_EQ(m_boxes.m_boxes[0].title, "Confirmation");
            EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::NoIcon);
            EXPECT_EQ(m_boxes.m_boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(m_boxes.m_boxes[0].defaultButton, QMessageBox::No);
        }
    }
}

// A stop that needs many tries ends when nothing but its own timer wakes the
// window's thread: each try's wait ends with its timer, also one that fires a
// little before its time.
TEST_F(MainWindowTest, CloseWithASlowStopEndsWithoutOtherEvents)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Window().show();
    QCoreApplication::processEvents();
    Controller().m_isDownloadRunning = Controller().m_isCombineRunning = Controller().m_isTranscodeRunning = false;
    Controller().m_combineStopAnswers = std::deque<HRESULT>(10, MODEL_E_TIMEOUT);
    Controller().m_transcodeStopAnswers = {};
    Controller().m_combineStopCalls = 0;
    Watchdog watchdog("close with a slow stop", std::chrono::seconds(60));
    EXPECT_TRUE(Window().close());
    EXPECT_EQ(Controller().m_combineStopCalls, 11);
}

// The message of each code the services report, while no download runs.
TEST_F(MainWindowTest, ErrorCodesShowTheirMessages)
{
    m_configuration.Override("Local.Download.Threshold.MemoryLowerLimit", "int", "1024");
    const struct
    {
        uint32_t code;
        const char* text;
        const char* title;
        QMessageBox::Icon icon;
        bool withCheck;
    } cases[] = {
        {0xA0050003, "The download was paused due to a network error.\nPlease check your network or network settings.",
         "Error", QMessageBox::Critical, false},
        {0xA0040001, "The download was paused due to a database error.", "Error", QMessageBox::Critical, false},
        {0xA101010A, "Destination folder not found.\nPlease check your application settings.", "Error",
         QMessageBox::Critical, false},
        {0xA101000A, "Please check the existence of the destination folder and access rights.", "Error",
         QMessageBox::Critical, false},
        {0xA101010B, "The download was paused due to insufficient space on the save destination drive.", "Error",
         QMessageBox::Critical, true},
        {0xA101010C, "The Conversion was failed due to insufficient space on the save destination drive.", "Error",
         QMessageBox::Critical, true},
        {0xA101010D, "The Combine was failed due to insufficient space on the save destination drive.", "Error",
         QMessageBox::Critical, true},
        {0xA101010E, "The original file is broken.", "Error", QMessageBox::Critical, false},
        {0xA101010F, "The output path contains invalid characters.", "Error", QMessageBox::Critical, false},
        {0xA1010110, "There is a problem with the output destination.", "Error", QMessageBox::Critical, false},
        {0xA1010111, "Original file does not exist or cannot be opened.", "Error", QMessageBox::Critical, false},
        {0xA1010112, "No permission for file.", "Error", QMessageBox::Critical, false},
        {0xA1010113, "An unexpected error has occurred.", "Error", QMessageBox::Critical, false},
        {0xA1010003,
         "Download cannot start.\nAllocate free space of the specified size or more in the physical memory.\n"
         "Regulation size:1024 MB",
         "Warning", QMessageBox::Warning, false},
        {0xA1010105, nullptr, nullptr, QMessageBox::NoIcon, false},
        {0xA1010100, nullptr, nullptr, QMessageBox::NoIcon, false},
        {0x80004005, nullptr, nullptr, QMessageBox::NoIcon, false},
        {0, nullptr, nullptr, QMessageBox::NoIcon, false},
    };
    for (const auto& c : cases)
    {
        m_boxes.m_boxes.clear();
        // Twice: without a download nothing is silenced.
        Window().SetPopupMessage(static_cast<HRESULT>(c.code));
        Window().SetPopupMessage(static_cast<HRESULT>(c.code));
        if (c.text == nullptr)
        {
            EXPECT_TRUE(m_boxes.m_boxes.empty()) << std::hex << c.code;
            continue;
        }
        ASSERT_EQ(m_boxes.m_boxes.size(), 2u) << std::hex << c.code;
        const auto& box = m_boxes.m_boxes[0];
        EXPECT_EQ(box.text, c.text) << std::hex << c.code;
        EXPECT_EQ(box.title, c.title) << std::hex << c.code;
        EXPECT_EQ(box.icon, c.icon) << std::hex << c.code;
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        EXPECT_EQ(box.defaultButton, QMessageBox::NoButton);
        EXPECT_EQ(box.hasCheckBox, c.withCheck) << std::hex << c.code;
        if (c.withCheck)
        {
            EXPECT_EQ(box.checkBoxText, "Don't show again");
        }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Controller().m_stopCalls, 0);
}

// During a download the first blocking error stops it once and silences the
// next ones; once the control shows start again, errors show again.
TEST_F(MainWindowTest, FirstBlockingErrorStopsTheDownloadsAndSilencesTheNext)
{
    Controller().m_isDownloadRunning = true;
    Controller().m_stopAnswers = {MODEL_E_TIMEOUT, S_OK};
    Window().SetPopupMessage(static_cast<HRESULT>(0xA0050003));
    Window().SetPopupMessage(static_cast<HRESULT>(0xA0040001));
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_TRUE(Window().IsPopUped());
    EXPECT_EQ(Controller().m_stopCalls, 0) << "the stop runs after the message";
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_stopCalls == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Controller().m_stopCalls, 2);

    // The controller reports the stop; the next download's first error shows again.
    Controller().m_isDownloadRunning = false;
    Window().UpdateDownloadButtonState();
    EXPECT_FALSE(Window().IsPopUped());
    Controller().m_isDownloadRunning = true;
    Window().SetPopupMessage(static_cast<HRESULT>(0xA101010A));
    EXPECT_EQ(m_boxes.m_boxes.size(), 2u);
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_stopCalls == 3; }));
}

// Messages that the user leaves standing: the first blocking error stops the
// downloads while its box is still up, the same cause again adds no second
// box, and a storage box's "Don't show again" counts once the user closes it.
TEST_F(MainWindowTest, MessagesLeftStandingHoldNeitherTheStopNorEachOther)
{
    m_boxes.m_leaveOpen = true;
    m_boxes.m_tickCheckBox = true;
    Controller().m_isDownloadRunning = true;
    Controller().m_stopAnswers = {S_OK};
    Window().SetPopupMessage(static_cast<HRESULT>(0xA0050003));
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_stopCalls == 1; }));
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_TRUE(OpenBoxes()[0]->text().startsWith("The download was paused due to a network error."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a message left standing holds the window";

    Controller().m_isDownloadRunning = false;
    Window().UpdateDownloadButtonState();
    Window().SetPopupMessage(static_cast<HRESULT>(0xA0050004));
    Window().SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
    Window().SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    ASSERT_EQ(OpenBoxes().size(), 3u) << "one box for each message";
    EXPECT_EQ(m_boxes.m_boxes.size(), 3u);

    for (QMessageBox* pBox : OpenBoxes())
    {
        if (pBox->checkBox() != nullptr)
            pBox->button(QMessageBox::Ok)->click();
    }
    EXPECT_EQ(OpenBoxes().size(), 2u);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    EXPECT_EQ(OpenBoxes().size(), 2u) << "the storage message was silenced when its box closed";
    EXPECT_EQ(Controller().m_stopCalls, 1);

    // The boxes go with the window; a late error shows nothing.
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(OpenBoxes().empty());
    Window().SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
    EXPECT_TRUE(OpenBoxes().empty());
}

TEST_F(MainWindowTest, StorageMessagesCanBeSilencedEachOnItsOwn)
{
    m_boxes.m_tickCheckBox = true;
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS);
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u);

    m_boxes.m_tickCheckBox = false;
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_TRANSCODE);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS);
    ASSERT_EQ(m_boxes.m_boxes.size(), 4u);
    EXPECT_TRUE(m_boxes.m_boxes[3].text.contains("Conversion"));
}

TEST_F(MainWindowTest, HeaderShowsTheAccountFolderAndAutomaticDownload)
{
    EXPECT_EQ(Find<QLabel>("userIdValueLabel")->text(), "---");
    EXPECT_EQ(Find<QLabel>("serverUrlValueLabel")->text(), "---");
    EXPECT_EQ(Find<QLabel>("downloadFolderValueLabel")->text(), "---");
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeLabel")->text(), "Auto Download : OFF");
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "");

    m_configuration.Override("Network.Zephrant.URL", "string", "http://127.0.0.1:8080/");
    m_configuration.Override("Network.Zephrant.UserID", "string", "crew@corvane");
    m_configuration.Override("Local.AutoDownload.IsEnabled", "bool", "true");
    m_configuration.Override("Local.AutoDownload.IsEndDateEnabled", "bool", "true");
    m_configuration.Override("Local.AutoDownload.EndDate", "string", "2022/05/03");
    m_configuration.Override("Local.AutoDownload.StartDate", "string", "2022/05/01");
    Window().UpdateData(false);
    EXPECT_EQ(Find<QLabel>("userIdValueLabel")->text(), "crew@corvane");
    EXPECT_EQ(Find<QLabel>("serverUrlValueLabel")->text(), "http://127.0.0.1:8080/");
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeLabel")->text(), "Auto Download : ON");
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "Period : from ----/--/-- to 2022/05/03");

    m_configuration.Override("Local.AutoDownload.IsStartDateEnabled", "bool", "true");
    Window().UpdateData(false);
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "Period : from 2022/05/01 to 2022/05/03");
    m_configuration.Override("Local.AutoDownload.StartDate", "string", "2022-05-01");
    Window().UpdateData(true);
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "Period : from 2022/05/01 to 2022/05/03");
    Window().UpdateData(false);
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "Period : from ----/--/-- to 2022/05/03");
}

// Free texts of the header (account, URL, download folder, period) as long
// as a user may set them: the window keeps its size and its minimum size;
// each text is shortened in the middle and whole in its tool tip.
TEST_F(MainWindowTest, LongHeaderTextsNeitherWidenTheWindowNorHoldItWide)
{
    const QSize size = Window().size();
    const int minimumWidth = Window().minimumSizeHint().width();
    const QString folder = "/media/crew/" + QString("camera-a-day-two-footage/").repeated(6) + "end";
    const QString url = "https://zephrant.example/" + QString("tenant/").repeated(12);
    const QString account = QString("crew.one.camera.a.").repeated(5) + "@corvane.example";
    m_configuration.Override("Local.Download.DirectoryPath", "string", folder.toStdString());
    m_configuration.Override("Network.Zephrant.URL", "string", url.toStdString());
    m_configuration.Override("Network.Zephrant.UserID", "string", account.toStdString());
    Window().UpdateData(false);
    QCoreApplication::processEvents();

    EXPECT_EQ(Window().size(), size);
    EXPECT_EQ(Window().minimumSizeHint().width(), minimumWidth);
    for (const auto& label : {std::make_pair("downloadFolderValueLabel", folder),
                              std::make_pair("serverUrlValueLabel", url), std::make_pair("userIdValueLabel", account)})
    {
        auto* pLabel = Find<ElidedLabel>(label.first);
        EXPECT_EQ(pLabel->text(), label.second);
        const QString shown = pLabel->GetShownText();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(label.second.startsWith(shown.left(shown.indexOf(QChar(0x2026))))) << shown.toStdString();
        EXPECT_TRUE(label.second.endsWith(shown.mid(shown.indexOf(QChar(0x2026)) + 1))) << shown.toStdString();
        EXPECT_EQ(ToolTipOf(*pLabel), label.second) << label.first;
    }

    // A short folder again: shown whole, without a tool tip.
    m_configuration.Override("Local.Download.DirectoryPath", "string", "/media");
    Window().UpdateData(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window().size(), size);
    auto* pFolder = Find<ElidedLabel>("downloadFolderValueLabel");
    EXPECT_EQ(pFolder->GetShownText(), "/media");
    EXPECT_EQ(ToolTipOf(*pFolder), QString());
}

// However small the window is made, no panel is squeezed below what its
// layout needs, and nothing of a panel is cut at the right of the widget that
// holds it: a panel larger than the window scrolls.
TEST_F(MainWindowTest, EveryPanelStaysWholeInTheSmallestWindow)
{
    Window().resize(Window().minimumSizeHint());
    QCoreApplication::processEvents();
    for (PanelBase* pPanel : Window().GetPanels())
    {
        Window().SelectPanel(pPanel->GetPanelType());
        QCoreApplication::processEvents();
        const QString name = pPanel->objectName();
        EXPECT_GE(pPanel->width(), pPanel->minimumSizeHint().width()) << name.toStdString();
        EXPECT_GE(pPanel->height(), pPanel->minimumSizeHint().height()) << name.toStdString();
        for (const QWidget* pWidget : pPanel->findChildren<QWidget*>())
        {
            if (!pWidget->isVisibleTo(pPanel) || pWidget->isWindow())
                continue;
            const QRect geometry = pWidget->geometry();
            const int parentWidth = pWidget->parentWidget()->width();
            EXPECT_TRUE(geometry.left() >= parentWidth || geometry.right() < parentWidth)
                << name.toStdString() << ": " << pWidget->objectName().toStdString() << " (" << geometry.left()
                << " to " << geometry.right() << ") is cut at the right of "
                << pWidget->parentWidget()->objectName().toStdString() << " (" << parentWidth << ")";
        }
    }
}

// Three failed downloads of one click: one message, and the start/stop
// control is brought up to date after each failure.
TEST_F(MainWindowTest, FailedDownloadsOfTheStatusPanelRefreshTheControl)
{
    auto* pPanel = FindPanel<StatusMonitorPanel>();
    for (int number : {11, 12, 13})
    {
        Trellick::ShotInfo shot{};
        shot.ShotNumber = number;
        pPanel->AddShot(shot);
        Controller().m_downloadResults[number] = MODEL_E_NETWORK_SETTINGS;
    }
    pPanel->findChild<QCheckBox*>("chkStatusMode")->click();
    pPanel->findChild<QTableView*>("tblShot")->selectAll();
    const int refreshes = Controller().m_isDownloadRunningCalls;
    pPanel->findChild<QPushButton*>("btDL")->click();
    EXPECT_EQ(Controller().m_downloads.size(), 3u);
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Network connection failed.\nPlease check your network or network settings.");
    EXPECT_TRUE(ProcessEventsUntil([&]() { return Controller().m_isDownloadRunningCalls == refreshes + 3; }));
}

} // namespace
