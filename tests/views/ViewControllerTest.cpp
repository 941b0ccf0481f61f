/*
 * Checks that calls on the view controller take effect in the right panel, whichever thread they
 * come from. Updates from a worker thread block until the GUI thread has run them, so each test
 * has to keep handling events while a worker is active; log records and error boxes must not make
 * the caller wait. A table of operations covers the updates one by one, and a set of reporting
 * threads then puts them under load while the window stops the services. Watchdogs guard the tests
 * in which a mistake would show as a hang.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <thread>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "MainWindowFixture.h"
#include "Trellick/Model/ModelResult.h"
#include "View/Dialogs/MessageBoxRunner.h"
#include "View/DownloadedList/DownloadMonitorPanel.h"
#include "View/StatusList/ShotListModel.h"
#include "View/StatusList/StatusMonitorPanel.h"
#include "View/Widgets/CustomTableView.h"
#include "Watchdog.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

// The status list is addressed by shot number and the downloaded list by shot ID, so the two
// constants are not interchangeable in the calls below.
constexpr int kShotNumber = 501;
constexpr int64_t kShotId = 70000000001; // beyond 32 bits

ShotInfo Shot(int number, int64_t id = 0)
{
    ShotInfo shot{};
    shot.ShotNumber = number;
    // An ID of 0 means "same as the number", which is enough for tests that use only the number.
    shot.ShotID = id != 0 ? id : number;
    shot.Progress = -1.0f;
    return shot;
}

// Adds access to both panels and a way to call from another thread. The helpers are public because
// the table of operations and the function that runs it are outside the class.
class ViewControllerTest : public MainWindowFixture
{
public:
    StatusMonitorPanel& Status() { return *FindPanel<StatusMonitorPanel>(); }
    DownloadMonitorPanel& Downloaded() { return *FindPanel<DownloadMonitorPanel>(); }
    ShotListModel& StatusModel()
    {
        return *qobject_cast<ShotListModel*>(Status().findChild<CustomTableView*>("tblShot")->model());
    }
    // The status list's row of the test shot, added first when missing (a row
    // added waits for its batch to be shown).
    ShotInfo& StatusShot()
    {
        // Goes by ShotCount rather than rowCount, so a shot that was added but not yet shown is
        // found without handling events.
        for (int row = 0; row < StatusModel().ShotCount(); ++row)
        {
            if (StatusModel().GetShot(row).ShotNumber == kShotNumber)
                return StatusModel().GetShot(row);
        }
        Status().AddShot(Shot(kShotNumber));
        // The second pass finds the shot just added, so the recursion ends there. The result
        // refers to the model's own entry: writing to it changes the data directly, as the
        // "SetShotPublished" entry does to reset its flag.
        return StatusShot();
    }
    const ShotInfo* DownloadedShot()
    {
        for (const ShotInfo& shot : Downloaded().GetShotList())
        {
            if (shot.ShotID == kShotId)
                return &shot;
        }
        return nullptr;
    }
    template <class Widget>
    Widget* In(QWidget& panel, const char* name)
    {
        auto* pWidget = panel.findChild<Widget*>(name);
        EXPECT_NE(pWidget, nullptr) << name;
        return pWidget;
    }
    int LogRows() { return In<QTableView>(*FindPanel<QWidget>(), "logView")->model()->rowCount(); }

    // Runs the update on a thread of its own, as the services do, while this
    // thread keeps handling events; it returns only after the panel ran it.
    void RunOnWorker(const std::function<void()>& update)
    {
        Watchdog watchdog("view update from a worker thread");
        // Atomic because the worker sets it while this thread polls it.
        std::atomic<bool> done{false};
        std::thread worker([&]() {
            update();
            done = true;
        });
        // The worker's call is carried out by this thread's event handling. Joining first would
        // leave both threads waiting for each other. The wait also has to end before the return,
        // because the worker uses the caller's function and the local flag by reference.
        EXPECT_TRUE(ProcessEventsUntil([&]() { return done.load(); }));
        worker.join();
    }
    // A call by name is resolved only at run time, so a wrong method name or argument type still
    // compiles. The log is where such a failure can be noticed, even when the panel happens to
    // look right.
    bool AnyCallFailed()
    {
        for (const std::string& message : m_context.m_recordingLogger.GetMessages())
        {
            if (message.find("Failed to call") != std::string::npos)
                return true;
        }
        return false;
    }
};

// One entry of the table: prepare may be null, update makes the call under test, and applied tells
// whether its effect is visible. applied has to be false before the call, or the entry would prove
// nothing.
struct Operation
{
    const char* name;
    std::function<void(ViewControllerTest&)> prepare;
    std::function<void(ViewController&)> update;
    std::function<bool(ViewControllerTest&)> applied;
};

// Every update of the view controller reaches its panel, from a service's
// thread (the blocking queued call by name) or from the GUI thread (the direct call).
void CheckEveryOperation(ViewControllerTest& test, bool fromWorker)
{
    const std::string storagePath = QDir::tempPath().toStdString();
    const ShotStatus unknownStatus = static_cast<ShotStatus>(77);
    // Static, so the lambdas can use it without a capture. It is set to a value other than Error
    // first; only a real answer can then match the status stored by the "SetShotStatus" entry.
    static ShotStatus s_answer;
    // The order matters, as entries build on what earlier ones leave. The single shot added first
    // makes the list of two end at three rows, the status query expects the Error set before it,
    // and the downloaded shot has to be added before its status can change. A new entry should be
    // placed with its neighbours in mind.
    const Operation operations[] = {
        {"UpdateDownloadState", [](ViewControllerTest& t) { t.Controller().m_isDownloadRunning = true; },
         [](ViewController& v) { v.UpdateDownloadState(); },
         [](ViewControllerTest& t) {
             // Reads the button first and then puts the window back to idle, so the entries after
             // this one start without a running download. Because the check itself clears the
             // flag, the preparation has to be repeated before the real call.
             const bool stop = t.ShowsStopButton();
             t.Controller().m_isDownloadRunning = false;
             t.Window().UpdateDownloadButtonState();
             return stop;
         }},
        {"SetTotalShotCount", nullptr, [](ViewController& v) { v.SetTotalShotCount(250); },
         [](ViewControllerTest& t) { return t.In<QLabel>(t.Status(), "lblShotCount")->text() == "250"; }},
        {"SetDriveStoragePath",
         [](ViewControllerTest& t) {
             // Empties both labels, since an empty text cannot pass the check, whatever an earlier
             // call had shown.
             t.In<QLabel>(t.Status(), "lbStorage")->clear();
             t.In<QLabel>(t.Downloaded(), "lbStorage")->clear();
         },
         [storagePath](ViewController& v) { v.SetDriveStoragePath(storagePath); },
         // Each panel reads the free space itself: other programs' writes may
         // change it between the two.
         [](ViewControllerTest& t) {
             const auto showsSpace = [&t](QWidget& panel) {
                 const QString text = t.In<QLabel>(panel, "lbStorage")->text();
                 // A drive that cannot be read shows "-- / -- GB", which also ends in " GB", so
                 // the start of the text is checked as well.
                 return text.endsWith(" GB") && !text.startsWith("--");
             };
             return showsSpace(t.Status()) && showsSpace(t.Downloaded());
         }},
        {"ResetShotListPage", [](ViewControllerTest& t) { t.Controller().m_shotListRequests.clear(); },
         [](ViewController& v) { v.ResetShotListPage(); },
         [](ViewControllerTest& t) {
             // Exactly one request is expected, which is why the record is cleared in the
             // preparation.
             return t.Controller().m_shotListRequests.size() == 1 && t.Controller().m_shotListRequests[0].Page == 1;
         }},
        {"AddShot(one)", [](ViewControllerTest& t) { t.Status().ClearShotList(); },
         [](ViewController& v) { v.AddShot(Shot(kShotNumber)); },
         [](ViewControllerTest& t) {
             return t.StatusModel().rowCount() == 1 && t.StatusModel().GetShot(0).ShotNumber == kShotNumber;
         }},
        {"AddShot(list)", nullptr, [](ViewController& v) { v.AddShot(std::vector<ShotInfo>{Shot(601), Shot(602)}); },
         [](ViewControllerTest& t) {
             // Shot 501 from the entry before is still in row 0, so 601 and 602 take rows 1 and 2.
             return t.StatusModel().rowCount() == 3 && t.StatusModel().GetShot(2).ShotNumber == 602;
         }},
        {"ClearShotList", nullptr, [](ViewController& v) { v.ClearShotList(); },
         [](ViewControllerTest& t) { return t.StatusModel().rowCount() == 0; }},
        {"NotifyShotListUpdateStart", [](ViewControllerTest& t) { t.StatusShot(); },
         [](ViewController& v) { v.NotifyShotListUpdateStart(); },
         [](ViewControllerTest& t) {
             // The start of an update both locks the button and empties the list. The lock is left
             // on, because the entry for the finish needs a disabled button to begin with.
             return !t.In<QPushButton>(t.Status(), "btUpdate")->isEnabled() && t.StatusModel().rowCount() == 0;
         }},
        {"NotifyShotListUpdateFinish", nullptr, [](ViewController& v) { v.NotifyShotListUpdateFinish(1); },
         [](ViewControllerTest& t) { return t.In<QPushButton>(t.Status(), "btUpdate")->isEnabled(); }},
        {"SetShotStatus", [](ViewControllerTest& t) { t.StatusShot(); },
         [](ViewController& v) { v.SetShotStatus(kShotNumber, ShotStatus::Error); },
         [](ViewControllerTest& t) { return t.StatusShot().Status == ShotStatus::Error; }},
        {"GetShotStatus", [unknownStatus](ViewControllerTest&) { s_answer = unknownStatus; },
         [](ViewController& v) { v.GetShotStatus(kShotNumber, s_answer); },
         [](ViewControllerTest&) { return s_answer == ShotStatus::Error; }},
        {"SetShotPublished", [](ViewControllerTest& t) { t.StatusShot().IsPublished = false; },
         [](ViewController& v) { v.SetShotPublished(kShotNumber, true); },
         [](ViewControllerTest& t) { return t.StatusShot().IsPublished; }},
        {"SetShotDownloadProgress", nullptr,
         [](ViewController& v) { v.SetShotDownloadProgress(kShotNumber, 4, 2, 0.5f, 123456, 42); },
         [](ViewControllerTest& t) {
             const ShotInfo& shot = t.StatusShot();
             // Comparing the float with == is fine here, as 0.5 is exactly representable and
             // passes through unchanged.
             return shot.TotalClips == 4 && shot.DownloadedClips == 2 && shot.Progress == 0.5f &&
                    shot.DownloadSpeed == 123456 && shot.RemainingTime == 42;
         }},
        {"SetShotDownloadReason", nullptr,
         [](ViewController& v) { v.SetShotDownloadReason(kShotNumber, "The server sends a web page"); },
         [](ViewControllerTest& t) {
             // Read whole: the column is as wide as the words.
             const QTableView* pTable = t.In<QTableView>(t.Status(), "tblShot");
             return t.StatusShot().DownloadReason == "The server sends a web page" &&
                    pTable->columnWidth(ShotListModel::Progress) >=
                        pTable->fontMetrics().horizontalAdvance("The server sends a web page");
         }},
        {"UpdateShotMetadata(all)", nullptr,
         [](ViewController& v) {
             Trellick::ShotMetadata metadata;
             metadata.Author = "author-a";
             metadata.Creator = "creator-a";
             v.UpdateShotMetadata(kShotNumber, metadata);
         },
         [](ViewControllerTest& t) { return t.StatusShot().Metadata.Author == "author-a"; }},
        {"UpdateShotMetadata(editable)", nullptr,
         [](ViewController& v) {
             Trellick::ShotMetadataUpdateInfo info;
             info.Creator = "creator-b";
             info.SceneNum = 7;
             v.UpdateShotMetadata(kShotNumber, info);
         },
         [](ViewControllerTest& t) {
             const ShotInfo& shot = t.StatusShot();
             // The creator is overwritten and the author from the previous entry stays, which
             // shows that the overload for editable fields was reached and not the one that
             // replaces everything.
             return shot.Metadata.Creator == "creator-b" && shot.Metadata.SceneNum == 7 &&
                    shot.Metadata.Author == "author-a";
         }},
        {"UpdateShotThumbnail", nullptr, [](ViewController& v) { v.UpdateShotThumbnail(kShotNumber, "/thumbs/a.jpg"); },
         [](ViewControllerTest& t) { return t.StatusShot().ThumbnailPath == "/thumbs/a.jpg"; }},
        {"SetRefreshState", nullptr, [](ViewController& v) { v.SetRefreshState(true); },
         [](ViewControllerTest& t) {
             const bool isNew = !t.In<QPushButton>(t.Status(), "btRefreshNew")->isHidden();
             // Puts the ordinary refresh button back after reading the state, so the check leaves
             // nothing behind.
             t.Status().SetRefreshState(false);
             return isNew;
         }},
        {"SetForceDLButtonEnable",
         [](ViewControllerTest& t) {
             // click() runs the handlers for a user's click, whereas setChecked would not emit
             // clicked.
             if (t.In<QCheckBox>(t.Status(), "chkStatusMode")->isChecked())
                 t.In<QCheckBox>(t.Status(), "chkStatusMode")->click();
             // The button has to start disabled, or the update could not be seen to enable it.
             t.In<QPushButton>(t.Status(), "btForceDL")->setEnabled(false);
         },
         [](ViewController& v) { v.SetForceDLButtonEnable(true); },
         [](ViewControllerTest& t) { return t.In<QPushButton>(t.Status(), "btForceDL")->isEnabled(); }},
        {"SetDownloadShotList", nullptr,
         [](ViewController& v) { v.SetDownloadShotList({Shot(1, kShotId), Shot(2, 2), Shot(3, 3)}); },
         [](ViewControllerTest& t) {
             // The list and the count label are both checked, because a caller sees one through
             // the panel's data and the user sees the other.
             return t.Downloaded().GetShotList().size() == 3 &&
                    t.In<QLabel>(t.Downloaded(), "lblShotCount")->text() == "3";
         }},
        {"ClearDownloadShotList", nullptr, [](ViewController& v) { v.ClearDownloadShotList(); },
         [](ViewControllerTest& t) { return t.Downloaded().GetShotList().empty(); }},
        {"AddDownloadShot", nullptr, [](ViewController& v) { v.AddDownloadShot(Shot(1, kShotId)); },
         [](ViewControllerTest& t) { return t.DownloadedShot() != nullptr; }},
        {"SetDownloadShotStatus", nullptr,
         [](ViewController& v) { v.SetDownloadShotStatus(kShotId, ShotStatus::Combined, true, false); },
         [](ViewControllerTest& t) {
             const ShotInfo* pShot = t.DownloadedShot();
             // The two flags are given different values, so swapped arguments would be noticed.
             return pShot != nullptr && pShot->Status == ShotStatus::Combined && pShot->IsCombined &&
                    !pShot->IsTranscoded;
         }},
        {"NotifyDownloadShotListUpdateStart", nullptr, [](ViewController& v) { v.NotifyDownloadShotListUpdateStart(); },
         [](ViewControllerTest& t) {
             return !t.In<QPushButton>(t.Downloaded(), "btUpdate")->isEnabled() && t.Downloaded().GetShotList().empty();
         }},
        {"NotifyDownloadShotListUpdateFinish", nullptr,
         [](ViewController& v) { v.NotifyDownloadShotListUpdateFinish(0); },
         [](ViewControllerTest& t) { return t.In<QPushButton>(t.Downloaded(), "btUpdate")->isEnabled(); }},
        {"SetPopupMessage", [](ViewControllerTest& t) { t.m_boxes.m_boxes.clear(); },
         [](ViewController& v) { v.SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED); },
         [](ViewControllerTest& t) {
             // The preparation clears the recorder, so a size of 1 means that this call brought up
             // one box and not several.
             return t.m_boxes.m_boxes.size() == 1 && t.m_boxes.m_boxes[0].text == "An unexpected error has occurred.";
         }},
    };

    for (const Operation& operation : operations)
    {
        if (operation.prepare)
            operation.prepare(test);
        // Guards against an entry that would pass without its update. The check may change state
        // itself, so the preparation runs again right after it.
        ASSERT_FALSE(operation.applied(test)) << operation.name << ": applied before the call";
        if (operation.prepare)
            operation.prepare(test);
        if (fromWorker)
            test.RunOnWorker([&]() { operation.update(test.m_viewController); });
        else
            operation.update(test.m_viewController);
        // Rows and their changes are shown in batches.
        EXPECT_TRUE(ProcessEventsUntil([&]() { return operation.applied(test); })) << operation.name;
        EXPECT_FALSE(test.AnyCallFailed()) << operation.name;
    }
}

TEST_F(ViewControllerTest, EveryOperationFromAServiceThreadReachesItsPanel)
{
    CheckEveryOperation(*this, true);
}

// A blocking queued call to the thread that makes it would deadlock, so on the GUI thread the
// controller has to call the panel directly. This test would hang or fail if that distinction were
// lost.
TEST_F(ViewControllerTest, EveryOperationOnTheGuiThreadReachesItsPanel)
{
    CheckEveryOperation(*this, false);
}

// A shot number that the status list does not hold leaves the caller's status as it was.
TEST_F(ViewControllerTest, StatusOfAnUnknownShotIsLeftAlone)
{
    Status().AddShot(Shot(kShotNumber));
    ShotStatus status = ShotStatus::Suspended;
    // The worker writes to the local status by reference, which is fine because RunOnWorker joins
    // the thread before it returns.
    RunOnWorker([&]() { m_viewController.GetShotStatus(kShotNumber + 1, status); });
    EXPECT_EQ(status, ShotStatus::Suspended);
    EXPECT_FALSE(AnyCallFailed());
}

// Log records are posted: the writer goes on at once, also while the GUI
// thread is busy, and the record is listed when the GUI thread gets to it.
TEST_F(ViewControllerTest, AddLogNeverWaitsForTheGuiThread)
{
    // The log may already hold records from the start of the window, so the checks count from
    // here.
    const int rows = LogRows();
    std::atomic<bool> written{false};
    const appfw::logging::DateTime time{2026, 5, 1, 10, 20, 30, 456};
    std::thread writer([&]() {
        m_viewController.AddLog(appfw::logging::LogLevel::WARN, time, "Writer", "from a service");
        // A null source and a null message are accepted, and the record is listed with an empty
        // text.
        m_viewController.AddLog(appfw::logging::LogLevel::INFO, time, nullptr, nullptr);
        written = true;
    });
    // This thread handles no events until the writer is through.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Sleeping without handling events plays the busy GUI thread: a call that waited for it could
    // not return, and the flag would still be false when the deadline passes.
    while (!written && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(written.load());
    writer.join();
    // Both records are still queued, as no event has been handled since they were written.
    EXPECT_EQ(LogRows(), rows);
    EXPECT_TRUE(ProcessEventsUntil([&]() { return LogRows() == rows + 2; }));
    QAbstractItemModel* pModel = In<QTableView>(*FindPanel<QWidget>(), "logView")->model();
    // The time column shows whole seconds, so the 456 milliseconds do not appear.
    EXPECT_EQ(pModel->index(rows, 1).data().toString(), "2026/05/01 10:20:30");
    EXPECT_EQ(pModel->index(rows, 2).data().toString(), "from a service");
    EXPECT_EQ(pModel->index(rows + 1, 2).data().toString(), "");
}

// Model services that report status, progress and log records from their own
// threads, each waiting until the GUI thread has shown its report, and that
// stop within a time budget.
class ReportingServices
{
public:
    ReportingServices(ViewController& viewController, int threads)
    {
        for (int i = 0; i < threads; ++i)
        {
            // Counted before the thread starts, so a Stop that comes at once cannot see zero while
            // a thread is still on its way.
            m_running.fetch_add(1);
            // The index is captured by value because the loop changes it. The view controller is
            // captured by reference and has to outlive the threads.
            m_threads.emplace_back([this, &viewController, i]() {
                const int shotNumber = kShotNumber + i;
                // The stop request is looked at only between reports. A thread that is waiting
                // inside a call gets here again only after the GUI thread has handled that call.
                for (int report = 0; !m_stopRequested; ++report)
                {
                    viewController.SetShotStatus(shotNumber, ShotStatus::Downloading);
                    // The values follow the counter: report 25 says 5 of 10 clips, a progress of
                    // 0.25 and 75 seconds left. They differ from one report to the next, so the
                    // panel has real changes to show.
                    viewController.SetShotDownloadProgress(shotNumber, 10, report % 10, (report % 100) / 100.0f,
                                                           1000 * report, 100 - report % 100);
                    viewController.AddLog(appfw::logging::LogLevel::INFO, {2026, 5, 1, 0, 0, 0, 0}, "Service",
                                          "progress");
                    ++m_reports;
                    // The first report of an error, as the download manager sends it.
                    if (i == 0 && report == 20)
                        viewController.SetPopupMessage(static_cast<HRESULT>(0xA0050003));
                }
                // The count is lowered under the mutex that Stop waits with. Without it, the last
                // thread could finish between Stop's check of the count and its going to sleep,
                // and the wake-up would be lost.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_running.fetch_sub(1);
                m_stopped.notify_all();
            });
        }
    }
    // The threads use this object, and destroying a joinable std::thread ends the program, so all
    // are joined here. The join handles no events: a thread still waiting inside a report would
    // block it, so the test lets the services finish first.
    ~ReportingServices()
    {
        m_stopRequested = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // The download manager's stop: asks the threads to end and waits for them
    // at most the budget.
    HRESULT Stop(int timeoutMs)
    {
        m_stopRequested = true;
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked again on each wake-up, so the notice of one thread does not end
        // the wait while others still run. No events are handled here either: if the GUI thread
        // sat in this call for the whole budget, a service waiting for it could not end and the
        // result would be MODEL_E_TIMEOUT.
        const bool stopped = m_stopped.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                [this]() { return m_running.load() == 0; });
        return stopped ? S_OK : MODEL_E_TIMEOUT;
    }
    bool IsRunning() const { return m_running.load() > 0; }
    int Reports() const { return m_reports.load(); }

private:
    std::atomic<bool> m_stopRequested{false};
    // Atomic so that IsRunning can read it without taking the mutex.
    std::atomic<int> m_running{0};
    std::atomic<int> m_reports{0};
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::vector<std::thread> m_threads;
};

// While services report from their threads and wait for the GUI thread, the
// user works in the window and the first error stops the downloads: the
// window keeps handling the reports while it waits for the services, so
// nothing freezes.
TEST_F(ViewControllerTest, ServiceReportsDoNotFreezeTheWindowWhileItCallsTheServices)
{
    // Longer than the wait of 120 seconds further down, so that wait can run out and report its
    // own failure first.
    Watchdog watchdog("window and reporting services", std::chrono::seconds(180));
    // One shot for each of the four services, numbered 501 to 504. The wait lets the rows appear,
    // since the clicks below select them.
    for (int i = 0; i < 4; ++i)
        Status().AddShot(Shot(kShotNumber + i));
    ASSERT_TRUE(ProcessEventsUntil([this]() { return StatusModel().rowCount() == 4; }));
    In<QCheckBox>(Status(), "chkStatusMode")->click();
    Controller().m_isDownloadRunning = true;
    Window().UpdateDownloadButtonState();

    ReportingServices services(m_viewController, 4);
    Controller().m_stopHandler = [&services, this](int timeoutMs) {
        const HRESULT hr = services.Stop(timeoutMs);
        // The flag follows the real state of the threads, so after a timeout the controller still
        // counts as running.
        Controller().m_isDownloadRunning = services.IsRunning();
        return hr;
    };
    // The user clicks through the list meanwhile.
    QTableView* pTable = In<QTableView>(Status(), "tblShot");
    // Goes round the four rows, and leaves early once the window has asked for a stop. Handling
    // events in each round lets the blocked services go on, so reports and clicks interleave.
    for (int click = 0; click < 20 && Controller().m_stopCalls == 0; ++click)
    {
        pTable->selectRow(click % 4);
        In<QPushButton>(Status(), "btDL")->click();
        In<QPushButton>(Status(), "btPause")->click();
        QCoreApplication::processEvents();
    }
    // The network error's message stops the downloads.
    EXPECT_TRUE(ProcessEventsUntil([&]() { return !services.IsRunning(); }, 120000));
    // The first service sends its error after counting the report numbered 20, which is its 21st,
    // so fewer than 20 would mean that something else ended the run.
    EXPECT_GE(services.Reports(), 20);
    // Just one service sends the error, and it does so once.
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_GE(Controller().m_stopCalls, 1);
    EXPECT_FALSE(Controller().m_downloads.empty());
    EXPECT_FALSE(AnyCallFailed());
}

// A service's error reaches the screen and the service goes on at once: the
// box stays up without holding the reporting thread or the window.
TEST_F(ViewControllerTest, ErrorMessagesDoNotHoldTheReportingService)
{
    MessageBoxRunner::SetRunner(nullptr); // the boxes as the program shows them
    // A box that held its reporter would hold this test: it is closed after a while.
    QTimer rescue;
    QObject::connect(&rescue, &QTimer::timeout, []() {
        for (QMessageBox* pBox : OpenBoxes())
            pBox->close();
    });
    // Well below the 60 seconds of the wait, so if a box did hold the service, closing it would
    // let the test go on to the check that reports it.
    rescue.start(20000);

    Watchdog watchdog("error messages from a service thread");
    // Written by the GUI thread while it handles events and read there after the wait, so it needs
    // no atomic.
    size_t openWhenReturned = 0;
    std::atomic<bool> done{false};
    std::thread service([&]() {
        m_viewController.SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
        m_viewController.SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
        // Runs on the GUI thread after both messages have returned and counts the boxes open at
        // that moment. An open box shows that nobody had to answer it before the service went on.
        QMetaObject::invokeMethod(
            &Window(), [&]() { openWhenReturned = OpenBoxes().size(); }, Qt::BlockingQueuedConnection);
        done = true;
    });
    EXPECT_TRUE(ProcessEventsUntil([&]() { return done.load(); }, 60000));
    service.join();
    EXPECT_EQ(openWhenReturned, 1u) << "the service waited for the user";
    // The same error was sent twice but only one box is open, so a repeated message does not pile
    // up on the screen.
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(OpenBoxes()[0]->text(), "An unexpected error has occurred.");
    // No modal widget means the window still takes input while the box is up.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    OpenBoxes()[0]->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(OpenBoxes().empty());
    EXPECT_FALSE(AnyCallFailed());
}

// Services may report before the window exists. Such updates return without effect and leave
// output arguments as they were, and the controller can still be initialized normally afterwards.
TEST(ViewControllerLifetimeTest, UpdatesBeforeInitializeDoNothing)
{
    // Declared before the controller, so both outlive it when the test ends.
    TestConfiguration configuration;
    TestViewContext context;
    ViewController viewController;
    ShotStatus status = ShotStatus::Suspended;
    viewController.SetTotalShotCount(3);
    viewController.AddShot(Shot(1));
    viewController.GetShotStatus(1, status);
    viewController.SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
    viewController.AddLog(appfw::logging::LogLevel::ERROR, {2026, 1, 1, 0, 0, 0, 0}, "a", "b");
    EXPECT_EQ(viewController.GetMainWindow(), nullptr);
    EXPECT_EQ(status, ShotStatus::Suspended);

    ASSERT_TRUE(viewController.Initialize());
    MainWindow* pWindow = viewController.GetMainWindow();
    // A second call also reports success but keeps the existing window, so pointers to it stay
    // valid.
    ASSERT_TRUE(viewController.Initialize());
    EXPECT_EQ(viewController.GetMainWindow(), pWindow);
    EXPECT_TRUE(pWindow->isVisible());
}

} // namespace
