/*
 * Checks how LoggerHelper turns printf-style calls into Write calls on the logger it was given. A
 * RecordingLogger takes the place of a real one and keeps level, text and sub name, the last of
 * which carries the source location as "file(line)". At() supplies the location for the call
 * chained to it, and the LOG_ macros supply that of the line they stand on. The fixture connects
 * logger and helper before a test and parts them afterwards.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "appfw/Unknown.h"
#include "appfw/logging/LoggerHelper.h"

namespace {

using appfw::logging::DateTime;
using appfw::logging::LogLevel;

struct Record
{
    LogLevel level;
    std::string message;
    std::string subName;
};

// Records what reaches the logger.
class RecordingLogger : public Unknown, public appfw::logging::ILogger
{
public:
    RecordingLogger() : Unknown("RecordingLogger", nullptr) {}
    DECLARE_IUNKNOWN
    HRESULT GetOutputEnabled(bool*) override { return E_NOTIMPL; }
    HRESULT SetOutputEnabled(bool) override { return E_NOTIMPL; }
    HRESULT GetOutputLevel(LogLevel*) override { return E_NOTIMPL; }
    HRESULT SetOutputLevel(LogLevel) override { return E_NOTIMPL; }
    HRESULT Write(LogLevel level, const char* message, const char* subName, const DateTime*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Both texts become std::string, which must not be built from null: a call without a
        // location has to arrive with "" as its sub name.
        m_records.push_back({level, message, subName});
        return S_OK;
    }
    // The helper is expected to send all levels through Write; a call that ended up in one of
    // these would be missing from the records.
    HRESULT Trace(const char*, const char*, const DateTime*) override { return E_NOTIMPL; }
    HRESULT Debug(const char*, const char*, const DateTime*) override { return E_NOTIMPL; }
    HRESULT Info(const char*, const char*, const DateTime*) override { return E_NOTIMPL; }
    HRESULT Warning(const char*, const char*, const DateTime*) override { return E_NOTIMPL; }
    HRESULT Error(const char*, const char*, const DateTime*) override { return E_NOTIMPL; }
    HRESULT Fatal(const char*, const char*, const DateTime*) override { return E_NOTIMPL; }

    std::mutex m_mutex;
    std::vector<Record> m_records;
};

class LoggerHelperTest : public ::testing::Test
{
protected:
    LoggerHelperTest()
    {
        m_pLogger = new RecordingLogger();
        // The fixture's own reference, given back in the destructor; it keeps m_records readable
        // for as long as the test runs.
        m_pLogger->AddRef();
        m_helper.SetLogger(m_pLogger);
    }
    ~LoggerHelperTest() override
    {
        // m_helper is destroyed only after this body, so it has to let go of the logger before the
        // fixture's reference is released.
        m_helper.SetLogger(nullptr);
        m_pLogger->Release();
    }
    RecordingLogger* m_pLogger;
    appfw::logging::LoggerHelper m_helper;
};

TEST_F(LoggerHelperTest, LevelsLocationAndCut)
{
    LOG_WARN(m_helper, "[0x%08X] Failed to login server.", 0xA0050001u);
    m_helper.Error("%s", std::string(600, 'm').c_str());
    // An empty file name means no location, even though a line number is given.
    m_helper.At("", 7).Debug("no location");
    LOG_TRACE(m_helper, "t");
    LOG_INFO(m_helper, "i");

    ASSERT_EQ(m_pLogger->m_records.size(), 5u);
    const auto& first = m_pLogger->m_records[0];
    EXPECT_EQ(first.level, LogLevel::WARN);
    EXPECT_EQ(first.message, "[0xA0050001] Failed to login server.");
    // rfind with position 0 matches only at the start. The line number after the bracket is left
    // open, so that moving the code does not break the test.
    EXPECT_EQ(first.subName.rfind("LoggerHelperTest.cpp(", 0), 0u) << first.subName;
    // Of the 600 characters the helper passes on the first 510 and drops the rest.
    EXPECT_EQ(m_pLogger->m_records[1].message, std::string(510, 'm'));
    EXPECT_EQ(m_pLogger->m_records[1].subName, "") << "a call without At() carries no location";
    EXPECT_EQ(m_pLogger->m_records[2].subName, "");
    EXPECT_EQ(m_pLogger->m_records[3].level, LogLevel::TRACE);
    EXPECT_EQ(m_pLogger->m_records[4].level, LogLevel::INFO);
}

TEST_F(LoggerHelperTest, OneHelperOnManyThreadsKeepsEachCallsLocationAndText)
{
    constexpr int kThreads = 8;
    constexpr int kCalls = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([this, t] {
            // The thread number goes into both location and text, so a record that mixes two
            // threads' calls gives itself away below.
            for (int i = 0; i < kCalls; ++i)
                m_helper.At("thread.cpp", t).Info("thread %d call %d", t, i);
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_EQ(m_pLogger->m_records.size(), static_cast<size_t>(kThreads * kCalls));
    for (const auto& record : m_pLogger->m_records)
    {
        int thread = -1;
        ASSERT_EQ(std::sscanf(record.message.c_str(), "thread %d", &thread), 1);
        EXPECT_EQ(record.subName, "thread.cpp(" + std::to_string(thread) + ")");
    }
}

TEST(LoggerHelperWithoutLogger, DoesNothing)
{
    // No logger was set, so the call has to return quietly; getting past it is the whole test.
    appfw::logging::LoggerHelper helper;
    LOG_ERROR(helper, "%s", "nobody listens");
}

} // namespace
