/*
 * Drives the main window's start/stop control, its closing and the status panel's download button,
 * and checks how often the controller is called and which message boxes appear. A test first sets
 * the controller's states and answers, has the window reread the state with
 * UpdateDownloadButtonState() where the control must change, then presses, closes or clicks. Much
 * of the work runs later from the event loop, so results are awaited with ProcessEventsUntil()
 * before they are compared. MODEL_E_TIMEOUT is the answer that makes a stop try again, and the
 * lists of answers are built around it.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "LateWake.h"
#include "MainWindowFixture.h"
#include "Trellick/Model/ModelResult.h"
#include "View/StatusList/StatusMonitorPanel.h"
#include "Watchdog.h"

namespace {

using MainWindowTest = MainWindowFixture;

// Holding the start control briefly does nothing; holding it two seconds
// starts the downloads.
TEST_F(MainWindowTest, HoldingTheControlTwoSecondsStartsTheDownloads)
{
    QQuickWidget* pWidget = ButtonWidget();
    QObject* pButton = DelayButton();
    ASSERT_NE(pButton, nullptr);
    const QPoint centre(25, 25);

    QTest::mousePress(pWidget, Qt::LeftButton, Qt::NoModifier, centre);
    // The release must come after the progress has visibly begun; otherwise the wait for 0.0 below
    // would pass at once and prove nothing.
    ASSERT_TRUE(ProcessEventsUntil([pButton]() { return pButton->property("progress").toDouble() > 0.05; }));
    QTest::mouseRelease(pWidget, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(ProcessEventsUntil([pButton]() { return pButton->property("progress").toDouble() == 0.0; }));
    EXPECT_EQ(Controller().m_startCalls, 0);

    // The button stays down until the start has been counted, so the call comes from the holding
    // itself and not from the release.
    QTest::mousePress(pWidget, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_startCalls == 1; }));
    QTest::mouseRelease(pWidget, Qt::LeftButton, Qt::NoModifier, centre);
}

// The start's failures with their messages; every failure loads the start
// control again.
TEST_F(MainWindowTest, StartFailuresShowTheirMessage)
{
    // A null message means that no box may appear. That holds for both success codes and also for
    // E_FAIL, a failure that is shown by nothing but the reloaded control.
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
        // The counters are not reset between the cases, so each case compares with the values it
        // found: the third one, for example, finds 2 starts and waits for 3.
        const int starts = Controller().m_startCalls;
        const int refreshes = Controller().m_isDownloadRunningCalls;
        Activate();
        EXPECT_EQ(Controller().m_startCalls, starts) << "the step runs after the control's handler";
        ASSERT_TRUE(ProcessEventsUntil([&]() { return Controller().m_startCalls == starts + 1; }));
        // FAILED() is true for negative codes only, so S_FALSE takes the other branch, where the
        // control must not be refreshed.
        if (FAILED(c.code))
        {
            EXPECT_TRUE(ProcessEventsUntil([&]() { return Controller().m_isDownloadRunningCalls == refreshes + 1; }));
            EXPECT_FALSE(ShowsStopButton());
        }
        else
        {
            // Gives a refresh that was wrongly queued the chance to run before the count is
            // compared.
            QCoreApplication::processEvents();
            EXPECT_EQ(Controller().m_isDownloadRunningCalls, refreshes) << std::hex << c.code;
        }
        if (c.message == nullptr)
        {
            EXPECT_TRUE(m_boxes.m_boxes.empty()) << std::hex << c.code;
            continue;
        }
        // An assertion that ends the test, because the lines below read element 0, which an empty
        // list does not have.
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
    // The calls are the tries expected in total, over all activations of the case. Two time-outs
    // and S_OK make 3; a single S_FALSE or E_FAIL makes 1, since neither is repeated.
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
        // No events are processed between the presses, so with two activations both stops are
        // queued before the first one starts to wait.
        for (int i = 0; i < c.activations; ++i)
            Activate();
        EXPECT_TRUE(ProcessEventsUntil([&]() { return Controller().m_stopCalls == c.calls; }));
        // The wait above ends as soon as the count is reached. Another round of events lets a stop
        // that wrongly goes on make its extra try, which the second comparison then finds.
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
    // Counted in the window's thread, where the queued call runs, while the service thread stands
    // still until it is done.
    std::atomic<int> delivered{0};
    std::atomic<bool> finished{false};
    bool stopped = false;
    std::thread service;
    Controller().m_stopHandler = [&](int timeoutMs) {
        // The first try starts the service and later tries wait for the same one. Assigning to a
        // thread that is still joinable would end the program.
        if (!service.joinable())
        {
            service = std::thread([&]() {
                // A blocking queued call returns only after the window's event loop has run it, so
                // the service gets no further than its next update while that loop is held up.
                for (int i = 0; i < kUpdates; ++i)
                    QMetaObject::invokeMethod(&Window(), [&]() { ++delivered; }, Qt::BlockingQueuedConnection);
                // Set after the last update has returned, so a finished service means that all 150
                // were delivered.
                finished = true;
            });
        }
        // As a service's stop does: it waits its budget for the service to end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // Ends with the service or with the budget, whichever comes first; the short sleep keeps
        // the wait from taking a whole processor core.
        while (!finished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Read once into the flag, so that the answer returned and the condition the test waits
        // for cannot differ if the service finishes just now.
        stopped = finished;
        return stopped ? S_OK : MODEL_E_TIMEOUT;
    };

    {
        Watchdog watchdog("stop loop");
        Activate();
        EXPECT_TRUE(ProcessEventsUntil([&]() { return stopped; }));
    }
    // Needed before the locals that the thread uses by reference go out of scope, and because
    // destroying a joinable thread ends the program.
    service.join();
    EXPECT_EQ(delivered.load(), kUpdates);
    // The bound is 150 / 10 = 15, so at most 14 tries pass. A stop that let only one update
    // through per try would need about 150.
    EXPECT_LT(Controller().m_stopCalls, kUpdates / 10) << "tries of the stop";
}

// A start, a stop and a close of the window, round after round, with no
// other input and nothing else that sends the window an event: every wait
// between two tries of a stop ends by itself, the stop's and the close's.
TEST_F(MainWindowTest, StopsAndTheCloseEndWithoutAnyOtherEvent)
{
    // Each round closes the window. Qt would otherwise quit the application with its last window,
    // while later rounds still need the event loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Each step takes a few tries of 200 ms; the bound is generous for a busy machine.
    constexpr std::chrono::seconds kBound(15);
    for (int round = 1; round <= 4; ++round)
    {
        Window().show();
        ASSERT_TRUE(ProcessEventsUntil([this]() { return Window().isVisible(); }));
        Controller().m_isDownloadRunning = false;
        Window().UpdateDownloadButtonState();
        Activate();
        // The start count runs on over the rounds, so it equals the round's number, unlike the
        // stop counts, which are set back to 0 each time.
        ASSERT_TRUE(ProcessEventsUntil([&]() { return Controller().m_startCalls == round; }));
        // The test sets the running state itself and has the control reread it, so that the next
        // activation is a stop and not a second start.
        Controller().m_isDownloadRunning = true;
        Window().UpdateDownloadButtonState();

        Controller().m_stopCalls = 0;
        Controller().m_stopAnswers = {MODEL_E_TIMEOUT, MODEL_E_TIMEOUT, S_OK};
        {
            LateWake wake(Window(), kBound);
            Activate();
            EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_stopCalls == 3; }));
            // Checked once the third try is in: both waits after the time-outs must have ended
            // before the bound, without the late wake's help.
            EXPECT_FALSE(wake.Woke()) << "round " << round << ": the stop waited for an event";
        }
        // A window whose download is running refuses to close, so the state is cleared before the
        // close below.
        Controller().m_isDownloadRunning = false;
        Window().UpdateDownloadButtonState();

        Controller().m_combineStopCalls = Controller().m_transcodeStopCalls = 0;
        Controller().m_combineStopAnswers = {MODEL_E_TIMEOUT, MODEL_E_TIMEOUT, S_OK};
        Controller().m_transcodeStopAnswers = {MODEL_E_TIMEOUT, S_OK};
        LateWake wake(Window(), kBound);
        EXPECT_TRUE(Window().close());
        EXPECT_FALSE(wake.Woke()) << "round " << round << ": the close waited for an event";
        // Compared straight after close() without processing events: close() itself repeats both
        // stops until each has answered S_OK, here after 3 and 2 tries. Neither a join nor a
        // conversion was reported as running in this test.
        EXPECT_EQ(Controller().m_combineStopCalls, 3);
        EXPECT_EQ(Controller().m_transcodeStopCalls, 2);
    }
}

// A running download is looked at first: the first row also has a join running, yet gets the
// refusal and not the question. A refusal or a No leaves both stops uncalled and the window
// visible. Otherwise both stops are repeated to their end, even in the last row, where nothing
// runs and nothing is asked.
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
        // Shown anew for each row, since a row that closes the window leaves it hidden for the
        // next one.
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
        // With one time-out before S_OK the join's stop takes 2 tries; the conversion's, with two,
        // takes 3.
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
    auto* pTable = pPanel->findChild<QTableView*>("tblShot");
    // The rows reach the table through the event loop, and selecting all before they are there
    // would pick too few shots.
    ASSERT_TRUE(ProcessEventsUntil([pTable]() { return pTable->model()->rowCount() == 3; }));
    pPanel->findChild<QCheckBox*>("chkStatusMode")->click();
    pTable->selectAll();
    // Taken right before the click, so that only refreshes caused by the three failures are
    // counted.
    const int refreshes = Controller().m_isDownloadRunningCalls;
    pPanel->findChild<QPushButton*>("btDL")->click();
    // All three are requested within the click: the first failure does not keep the other shots
    // from being tried.
    EXPECT_EQ(Controller().m_downloads.size(), 3u);
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Network connection failed.\nPlease check your network or network settings.");
    // The refreshes may arrive after the click has returned, hence the wait; three equal failures
    // share one box but not one refresh.
    EXPECT_TRUE(ProcessEventsUntil([&]() { return Controller().m_isDownloadRunningCalls == refreshes + 3; }));
}

} // namespace
