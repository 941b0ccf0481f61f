/*
 * Drives the log manager and its loggers through the interfaces they implement. A record passes
 * from a logger's Write or level method through the switches and levels of both logger and manager
 * to the sinks on the logger's channel. Here those are callback sinks, each of which appends what
 * it gets to a Recorder. The tests compare the returned HRESULT with the Recorder's contents: S_OK
 * for an accepted record, S_FALSE for one held back. A fixed time is passed wherever the clock is
 * not the subject or of no interest.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "appfw/AppFramework.h"
#include "appfw/BaseObject.h"
#include "appfw/logging/ICallbackLogSink.h"
#include "appfw/logging/ILogManager.h"
#include "comptr.h"

namespace {

using appfw::logging::DateTime;
using appfw::logging::ICallbackLogSink;
using appfw::logging::ILogger;
using appfw::logging::ILogManager;
using appfw::logging::ILogSink;
using appfw::logging::LogLevel;

// Holds its texts as strings, so a record can still be compared after the callback has returned,
// when the pointers it was given may no longer be valid.
struct Record
{
    LogLevel level;
    DateTime time;
    std::string name;
    std::string message;
};

// A callback sink that keeps what it receives.
struct Recorder
{
    // The sink keeps this object's address as the callback's context, so a Recorder has to stay
    // where it is; the mutex member already rules out copying and moving it.
    Recorder()
    {
        EXPECT_EQ(AppFramework_CreateInstance(appfw::logging::CLSID_CallbackLogSink,
                                              appfw::logging::IID_ICallbackLogSink,
                                              reinterpret_cast<void**>(&pSink)),
                  S_OK);
        pSink->SetCallback(&Recorder::Receive, this);
    }
    // A writer may still hold the sink: after this no callback runs or will run.
    ~Recorder() { pSink->SetCallback(nullptr, nullptr); }

    // Static, to fit a plain function pointer; pContext leads back to the Recorder. The lock
    // guards the vector when several threads write through one sink. The tests read records
    // without it, which holds only because the writing calls have returned or the writing threads
    // are joined by then.
    static void Receive(LogLevel level, const DateTime& time, const char* name, const char* message, void* pContext)
    {
        auto* pSelf = static_cast<Recorder*>(pContext);
        std::lock_guard<std::mutex> lock(pSelf->mutex);
        pSelf->records.push_back({level, time, name, message});
    }

    // Members go in reverse order, records before pSink. The destructor therefore has to clear the
    // callback first, or a late record could be pushed into a vector that is already destroyed.
    ComPtr<ICallbackLogSink> pSink;
    std::mutex mutex;
    std::vector<Record> records;
};

// 4 March 2021, 05:06:07 and 250 ms: each field has a different value, so two swapped fields would
// show.
const DateTime kTime = {2021, 3, 4, 5, 6, 7, 250};

// googletest builds a new fixture for each test, so levels, switches and sink lists set in one
// test do not reach the next. The one sink added here listens on channel 0.
class LogManagerTest : public ::testing::Test
{
protected:
    LogManagerTest()
    {
        // EXPECT rather than ASSERT: the ASSERT macros return from the function they are in, which
        // a constructor does not allow.
        EXPECT_EQ(AppFramework_CreateInstance(appfw::logging::CLSID_LogManager, appfw::logging::IID_ILogManager,
                                              reinterpret_cast<void**>(&m_pManager)),
                  S_OK);
        EXPECT_EQ(m_pManager->AddLogSink(m_recorder.pSink, 0), S_OK);
    }

    // Leaves the channel at 0 unless told otherwise, which is where m_recorder listens; a logger
    // on another channel is not heard by it.
    ComPtr<ILogger> Logger(const char* name, int channel = 0)
    {
        ComPtr<ILogger> pLogger;
        EXPECT_EQ(m_pManager->GetLogger(name, &pLogger, channel), S_OK);
        return pLogger;
    }

    // Declared before m_pManager, so the manager is released while the Recorder still exists.
    Recorder m_recorder;
    ComPtr<ILogManager> m_pManager;
};

// A record passes when its level is at least the higher of the two. Manager ERROR with logger
// DEBUG gives ERROR, so WARN returns S_FALSE and ERROR returns S_OK. The row with the two sides
// exchanged shows that neither simply overrides the other.
TEST_F(LogManagerTest, GreaterOfTheTwoLevelsIsTheThreshold)
{
    const struct
    {
        LogLevel manager;
        LogLevel logger;
        LogLevel record;
        HRESULT expected;
    } cases[] = {
        {LogLevel::INFO, LogLevel::INFO, LogLevel::INFO, S_OK},     {LogLevel::INFO, LogLevel::INFO, LogLevel::DEBUG, S_FALSE},
        {LogLevel::ERROR, LogLevel::DEBUG, LogLevel::WARN, S_FALSE}, {LogLevel::DEBUG, LogLevel::ERROR, LogLevel::WARN, S_FALSE},
        {LogLevel::ERROR, LogLevel::DEBUG, LogLevel::ERROR, S_OK},   {LogLevel::TRACE, LogLevel::TRACE, LogLevel::TRACE, S_OK},
        {LogLevel::FATAL, LogLevel::TRACE, LogLevel::FATAL, S_OK},
    };
    ComPtr<ILogger> pLogger = Logger("L");
    for (const auto& c : cases)
    {
        m_recorder.records.clear();
        ASSERT_EQ(m_pManager->SetOutputLevel(c.manager), S_OK);
        ASSERT_EQ(pLogger->SetOutputLevel(c.logger), S_OK);
        EXPECT_EQ(pLogger->Write(c.record, "m", nullptr, &kTime), c.expected);
        EXPECT_EQ(m_recorder.records.size(), c.expected == S_OK ? 1u : 0u);
    }
    // The level methods write at their own level.
    m_recorder.records.clear();
    // The last row left the manager at FATAL, so of these six calls only Fatal gets through,
    // although the logger itself is at TRACE.
    pLogger->Trace("t", nullptr, &kTime);
    pLogger->Debug("d", nullptr, &kTime);
    pLogger->Info("i", nullptr, &kTime);
    pLogger->Warning("w", nullptr, &kTime);
    pLogger->Error("e", nullptr, &kTime);
    pLogger->Fatal("f", nullptr, &kTime);
    ASSERT_EQ(m_recorder.records.size(), 1u) << "manager at FATAL";
    EXPECT_EQ(m_recorder.records[0].level, LogLevel::FATAL);
    m_pManager->SetOutputLevel(LogLevel::TRACE);
    pLogger->SetOutputLevel(LogLevel::TRACE);
    m_recorder.records.clear();
    pLogger->Trace("t", nullptr, &kTime);
    pLogger->Debug("d", nullptr, &kTime);
    pLogger->Info("i", nullptr, &kTime);
    pLogger->Warning("w", nullptr, &kTime);
    pLogger->Error("e", nullptr, &kTime);
    ASSERT_EQ(m_recorder.records.size(), 5u);
    // The levels count up from TRACE at 0 to ERROR at 4, in the order of the five calls above, so
    // the index is also the expected level.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_recorder.records[i].level, static_cast<LogLevel>(i));
}

TEST_F(LogManagerTest, SwitchesAndIndependentLoggers)
{
    ComPtr<ILogger> pFirst = Logger("Same");
    ComPtr<ILogger> pSecond = Logger("Same");
    EXPECT_NE(pFirst.Get(), pSecond.Get()) << "loggers are not shared";
    EXPECT_EQ(pFirst->SetOutputLevel(LogLevel::ERROR), S_OK);
    // Set to something other than the expected INFO, so that the value must come from the call.
    // INFO is what a logger has until a level is set on it.
    LogLevel level = LogLevel::TRACE;
    EXPECT_EQ(pSecond->GetOutputLevel(&level), S_OK);
    EXPECT_EQ(level, LogLevel::INFO);

    EXPECT_EQ(pFirst->SetOutputEnabled(false), S_OK);
    // FATAL clears any level threshold, so S_FALSE here can only come from the switch.
    EXPECT_EQ(pFirst->Write(LogLevel::FATAL, "off", nullptr, &kTime), S_FALSE);
    EXPECT_EQ(pSecond->Write(LogLevel::INFO, "on", nullptr, &kTime), S_OK);
    bool enabled = true;
    EXPECT_EQ(pFirst->GetOutputEnabled(&enabled), S_OK);
    EXPECT_FALSE(enabled);

    EXPECT_EQ(m_pManager->SetOutputEnabled(false), S_OK);
    EXPECT_EQ(pSecond->Write(LogLevel::FATAL, "silenced", nullptr, &kTime), S_FALSE);
    EXPECT_EQ(m_pManager->GetOutputEnabled(&enabled), S_OK);
    EXPECT_FALSE(enabled);
    // The single record is pSecond's, written while the manager was still on: "off" was stopped by
    // the logger's switch and "silenced" by the manager's.
    ASSERT_EQ(m_recorder.records.size(), 1u);
    EXPECT_EQ(m_recorder.records[0].message, "on");
}

// The record's name is the logger's name and the sub name joined by a dot. The dot appears only
// when both have text, and null counts as empty: "A" with "B" gives "A.B", while null with "B"
// gives "B".
TEST_F(LogManagerTest, RecordNamesTimesAndMessages)
{
    const struct
    {
        const char* logger;
        const char* subName;
        const char* name;
    } cases[] = {
        {"A", "B", "A.B"}, {"", "B", "B"}, {nullptr, "B", "B"}, {"A", nullptr, "A"}, {"A", "", "A"},
        {"Store", "Item(12)", "Store.Item(12)"},
    };
    for (const auto& c : cases)
    {
        m_recorder.records.clear();
        EXPECT_EQ(Logger(c.logger)->Write(LogLevel::WARN, "Saved", c.subName, &kTime), S_OK);
        ASSERT_EQ(m_recorder.records.size(), 1u);
        EXPECT_EQ(m_recorder.records[0].name, c.name);
        EXPECT_EQ(m_recorder.records[0].message, "Saved");
        EXPECT_EQ(m_recorder.records[0].time.millisecond, 250);
        EXPECT_EQ(m_recorder.records[0].time.second, 7);
    }

    // Without a time the record carries the current local time.
    m_recorder.records.clear();
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    EXPECT_EQ(Logger("T")->Info("now", nullptr, nullptr), S_OK);
    ASSERT_EQ(m_recorder.records.size(), 1u);
    const DateTime& time = m_recorder.records[0].time;
    // tm_year counts from 1900 and tm_mon from 0, so March 2021 is held as 121 and 2.
    EXPECT_EQ(time.year, local.tm_year + 1900);
    EXPECT_EQ(time.month, local.tm_mon + 1);
    EXPECT_EQ(time.day, local.tm_mday);
    EXPECT_EQ(time.hour, local.tm_hour);
    EXPECT_GE(time.millisecond, 0);
    EXPECT_LE(time.millisecond, 999);
}

TEST_F(LogManagerTest, ChannelsAndSinkLists)
{
    ComPtr<ILogger> pMain = Logger("main");
    ComPtr<ILogger> pOther = Logger("other", 3);
    EXPECT_EQ(pOther->Info("nobody listens", nullptr, &kTime), S_OK) << "a channel without sinks accepts records";
    EXPECT_TRUE(m_recorder.records.empty());

    Recorder second;
    EXPECT_EQ(m_pManager->AddLogSink(second.pSink, 3), S_OK);
    // The Recorder's sink is now in channel 0's list two times, so the record "twice" reaches it
    // once for each entry.
    EXPECT_EQ(m_pManager->AddLogSink(m_recorder.pSink, 0), S_OK) << "a sink may be added twice";
    pMain->Info("twice", nullptr, &kTime);
    pOther->Info("three", nullptr, &kTime);
    EXPECT_EQ(m_recorder.records.size(), 2u);
    ASSERT_EQ(second.records.size(), 1u);
    EXPECT_EQ(second.records[0].message, "three");

    // The sink is found through any of its interfaces.
    ComPtr<ILogSink> pAsLogSink;
    // Another interface of the same object may have another address, so the manager cannot find
    // the sink by comparing raw pointers alone.
    ASSERT_EQ(m_recorder.pSink.As(appfw::logging::IID_ILogSink, pAsLogSink), S_OK);
    // Takes out one of the two entries only; "once" still arriving below shows that the other
    // stayed.
    EXPECT_EQ(m_pManager->RemoveLogSink(pAsLogSink, 0), S_OK);
    m_recorder.records.clear();
    pMain->Info("once", nullptr, &kTime);
    EXPECT_EQ(m_recorder.records.size(), 1u);
    EXPECT_EQ(m_pManager->RemoveLogSink(m_recorder.pSink, 0), S_OK);
    // S_FALSE means there was nothing to remove: channel 0's list is empty by now, and channel 7
    // never had a sink.
    EXPECT_EQ(m_pManager->RemoveLogSink(m_recorder.pSink, 0), S_FALSE);
    EXPECT_EQ(m_pManager->RemoveLogSink(m_recorder.pSink, 7), S_FALSE);
    EXPECT_EQ(pMain->Info("gone", nullptr, &kTime), S_OK);
    EXPECT_EQ(m_recorder.records.size(), 1u);

    EXPECT_EQ(m_pManager->AddLogSink(m_recorder.pSink, 0), S_OK);
    EXPECT_EQ(m_pManager->RemoveAllLogSinks(3), S_OK);
    pOther->Info("after channel 3 cleared", nullptr, &kTime);
    EXPECT_EQ(second.records.size(), 1u);
    EXPECT_EQ(m_pManager->AddLogSink(second.pSink, 3), S_OK);
    // -1 means all channels here, whereas GetLogger and AddLogSink refuse it as an argument.
    EXPECT_EQ(m_pManager->RemoveAllLogSinks(-1), S_OK);
    m_recorder.records.clear();
    pMain->Info("x", nullptr, &kTime);
    pOther->Info("y", nullptr, &kTime);
    EXPECT_TRUE(m_recorder.records.empty());
    EXPECT_EQ(second.records.size(), 1u);
}

TEST_F(LogManagerTest, ArgumentChecks)
{
    ComPtr<ILogger> pLogger = Logger("L");
    EXPECT_EQ(m_pManager->SetOutputLevel(LogLevel::WARN), S_OK);
    EXPECT_EQ(m_pManager->SetOutputLevel(static_cast<LogLevel>(6)), E_INVALIDARG);
    LogLevel level = LogLevel::TRACE;
    EXPECT_EQ(m_pManager->GetOutputLevel(&level), S_OK);
    EXPECT_EQ(level, LogLevel::WARN) << "the previous level stays";
    EXPECT_EQ(pLogger->SetOutputLevel(static_cast<LogLevel>(6)), E_INVALIDARG);
    EXPECT_EQ(pLogger->Write(static_cast<LogLevel>(6), "m", nullptr, &kTime), E_INVALIDARG);
    // Tried at FATAL, which passes the manager's WARN threshold, so the refusal is about the null
    // message and not about the level.
    EXPECT_EQ(pLogger->Write(LogLevel::FATAL, nullptr, nullptr, &kTime), E_INVALIDARG);
    EXPECT_EQ(pLogger->Fatal(nullptr, nullptr, &kTime), E_INVALIDARG);
    EXPECT_TRUE(m_recorder.records.empty());

    ComPtr<ILogger> pNone;
    // Bad input values, a null sink among them, give E_INVALIDARG; a missing pointer for a result
    // gives E_POINTER.
    EXPECT_EQ(m_pManager->GetLogger("x", &pNone, -1), E_INVALIDARG);
    EXPECT_EQ(m_pManager->GetLogger("x", nullptr, 0), E_POINTER);
    EXPECT_EQ(m_pManager->AddLogSink(m_recorder.pSink, -1), E_INVALIDARG);
    EXPECT_EQ(m_pManager->AddLogSink(nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(m_pManager->GetOutputLevel(nullptr), E_POINTER);
    EXPECT_EQ(m_pManager->GetOutputEnabled(nullptr), E_POINTER);
    EXPECT_EQ(pLogger->GetOutputLevel(nullptr), E_POINTER);
    EXPECT_EQ(pLogger->GetOutputEnabled(nullptr), E_POINTER);
}

TEST(LogManagerLifetime, LoggersKeepTheManagerAndItReleasesItsSinks)
{
    // Compared with a starting value and not with zero, as other objects may be alive in the
    // process.
    const int before = BaseObject::m_activeObjects;
    {
        Recorder recorder;
        ComPtr<ILogger> pLogger;
        {
            // The test's only reference to the manager ends with this block. The write after it
            // works only if the logger keeps the manager, and the manager its sink.
            ComPtr<ILogManager> pManager;
            ASSERT_EQ(AppFramework_CreateInstance(appfw::logging::CLSID_LogManager, appfw::logging::IID_ILogManager,
                                                  reinterpret_cast<void**>(&pManager)),
                      S_OK);
            ASSERT_EQ(pManager->AddLogSink(recorder.pSink, 0), S_OK);
            ASSERT_EQ(pManager->GetLogger("kept", &pLogger, 0), S_OK);
        }
        EXPECT_EQ(pLogger->Info("still here", nullptr, &kTime), S_OK);
        EXPECT_EQ(recorder.records.size(), 1u);
    }
    // Logger, manager and sink must all be gone by now; a logger and manager that held each other
    // would leave the count higher.
    EXPECT_EQ(BaseObject::m_activeObjects, before);
}

TEST_F(LogManagerTest, ManyThreadsWriteWholeRecordsInEachLoggersOrder)
{
    constexpr int kThreads = 6;
    constexpr int kRecords = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([this, t] {
            ComPtr<ILogger> pLogger = Logger(("thread" + std::to_string(t)).c_str());
            for (int i = 0; i < kRecords; ++i)
                pLogger->Info(std::to_string(i).c_str(), nullptr, nullptr);
        });
    }
    // Sinks come and go while records are written.
    for (int i = 0; i < 100; ++i)
    {
        // How many records reach this short-lived Recorder depends on timing, so it is not
        // checked; what counts is that m_recorder misses nothing meanwhile.
        Recorder extra;
        m_pManager->AddLogSink(extra.pSink, 0);
        m_pManager->RemoveLogSink(extra.pSink, 0);
    }
    for (auto& thread : threads)
        thread.join();

    // 6 threads with 300 records each make 1800: none lost and none delivered twice while the sink
    // list changed.
    ASSERT_EQ(m_recorder.records.size(), static_cast<size_t>(kThreads * kRecords));
    // next[t] is the number that thread t's next record must carry. Records of different threads
    // may mix freely, but each thread's own must run 0, 1, 2 and so on.
    std::vector<int> next(kThreads, 0);
    for (const Record& record : m_recorder.records)
    {
        // Skips the six letters of "thread", so "thread4" gives 4.
        const int t = std::stoi(record.name.substr(6));
        EXPECT_EQ(record.message, std::to_string(next[t]++));
    }
}

} // namespace
