/*
 * Drives FileDownloaderMemoryLimit through two threshold pairs, one on free memory (queue) and one
 * on the application's used memory. The fixture supplies the free figure through a callback that
 * counts its calls, while tests push the used figure in directly. Upper() asks whether to suspend
 * and Lower() whether to resume; Lower() answers true only after an earlier Upper() saw a
 * crossing, so the order of calls matters. Recorded log lines show which pair decided and with
 * what numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "FileDownloader/FileDownloaderMemoryLimit.h"
#include "RecordingLogManager.h"
#include "comptr.h"

using Trellick::SDK::FileDownloaderMemoryLimit;

namespace {

// The limits with a free-memory figure that the test sets, a count of the
// measurements and the log lines they write.
class MemoryLimitTest : public ::testing::Test
{
protected:
    MemoryLimitTest() : m_limit(m_log, [this] { ++m_measurements; return m_freeMB.load(); })
    {
        m_pLog = new RecordingLogManager();
        m_log.SetLogger(m_pLog.Get());
    }

    // The messages logged so far.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        for (const auto& line : m_pLog->Lines())
            messages.push_back(line.message);
        return messages;
    }
    int Count(const std::string& message)
    {
        // Messages() builds a new vector on each call, so one copy is kept for begin and end to
        // belong together.
        const auto messages = Messages();
        return static_cast<int>(std::count(messages.begin(), messages.end(), message));
    }

    bool Upper() { return m_limit.IsUpperLimit("clip.mp4"); }
    bool Lower() { return m_limit.IsLowerLimit("clip.mp4"); }

    // Starts above every queue threshold used here, so nothing suspends on free memory until a
    // test lowers it.
    std::atomic<long long> m_freeMB{4096};
    std::atomic<int> m_measurements{0};
    ComPtr<RecordingLogManager> m_pLog;
    appfw::logging::LoggerHelper m_log;
    // Declared last because members are built in declaration order: m_log and both counters must
    // exist before the limit receives them.
    FileDownloaderMemoryLimit m_limit;
};

TEST_F(MemoryLimitTest, PairsAreStoredOnlyInTheirOrder)
{
    const struct
    {
        // The queue pair needs upper <= lower, the application pair upper >= lower, and both need
        // a positive upper. With 1024/2048, 1 MB free suspends, but 1025 MB used does not, as that
        // pair was refused.
        int upper, lower;
        bool queueStored, appStored;
    } cases[] = {
        {1024, 2048, true, false},
        {2048, 1024, false, true},
        {1024, 1024, true, true},
        {0, 100, false, false},
        {-1, 5, false, false},
        {0, 0, false, false},
    };
    for (const auto& c : cases)
    {
        // A stored queue pair suspends at 1 MB free; a stored application pair at 1 MB above its upper value.
        m_limit.SetQueueLimit(c.upper, c.lower);
        m_limit.SetAppMemoryLimit(0, 0);
        m_freeMB = 1;
        EXPECT_EQ(Upper(), c.queueStored) << c.upper << "/" << c.lower;

        m_limit.SetQueueLimit(0, 0);
        m_limit.SetAppMemoryLimit(c.upper, c.lower);
        m_limit.SetUsedAppMemory(c.upper + 1);
        // The queue crossing from the first half may still be remembered here; Upper() must judge
        // current thresholds only, so 1024/2048 gives false.
        EXPECT_EQ(Upper(), c.appStored) << c.upper << "/" << c.lower;

        m_limit.SetQueueLimit(0, 0);
        m_limit.SetAppMemoryLimit(0, 0);
        Lower();   // clears what this case crossed
    }
}

TEST_F(MemoryLimitTest, PairsSwitchedOffMeasureNothing)
{
    m_limit.SetAppMemoryLimit(1024, 0);   // stored, but not a set pair
    m_limit.SetUsedAppMemory(999999);
    m_freeMB = 0;
    EXPECT_FALSE(Upper());
    EXPECT_FALSE(Lower());
    // With no pair on, the callback is not even called.
    EXPECT_EQ(m_measurements, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(MemoryLimitTest, QueueBandSuspendsBelowUpperAndResumesAboveLower)
{
    m_limit.SetQueueLimit(1024, 2048);
    m_limit.SetUsedAppMemory(3000);   // the application pair is off: no effect
    m_freeMB = 1024;
    EXPECT_FALSE(Upper()) << "equal to the upper threshold does not suspend";
    m_freeMB = 500;
    EXPECT_TRUE(Upper());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Upper Limit Queue : FreeSize=500 MB, LimitSize=1024 MB, FileName=clip.mp4"});

    // 1500 lies inside the band and 2048 on its edge; neither resumes, which keeps a download from
    // flapping around one threshold.
    for (long long freeMB : {1500LL, 2048LL})
    {
        m_freeMB = freeMB;
        EXPECT_FALSE(Lower()) << freeMB;
    }
    m_freeMB = 2049;
    EXPECT_TRUE(Lower());
    EXPECT_EQ(Count("Lower Limit Queue : FreeSize=2049 MB, LimitSize=2048 MB, FileName=clip.mp4"), 1);
    EXPECT_FALSE(Lower()) << "nothing crossed any more";
}

TEST_F(MemoryLimitTest, ApplicationBandSuspendsAboveUpperAndResumesBelowLower)
{
    m_limit.SetAppMemoryLimit(2048, 1024);
    m_limit.SetUsedAppMemory(2048);
    EXPECT_FALSE(Upper());
    m_limit.SetUsedAppMemory(2049);
    EXPECT_TRUE(Upper());
    EXPECT_EQ(Count("Upper Limit AppMem : UsedSize=2049 MB, LimitSize=2048 MB, FileName=clip.mp4"), 1);
    m_limit.SetUsedAppMemory(1024);
    EXPECT_FALSE(Lower());
    m_limit.SetUsedAppMemory(1023);
    EXPECT_TRUE(Lower());
    EXPECT_EQ(Count("Lower Limit AppMem : UsedSize=1023 MB, LimitSize=1024 MB, FileName=clip.mp4"), 1);
}

TEST_F(MemoryLimitTest, BothCrossedResumeOnlyWhenBothClearInOneRun)
{
    m_limit.SetQueueLimit(1024, 2048);
    m_limit.SetAppMemoryLimit(2048, 1024);
    m_freeMB = 500;
    m_limit.SetUsedAppMemory(3000);
    EXPECT_TRUE(Upper());
    // One call checks both pairs and logs each crossing, without stopping at the first.
    EXPECT_EQ(Messages().size(), 2u);

    m_freeMB = 4096;
    EXPECT_FALSE(Lower()) << "memory still above the application band";
    m_limit.SetUsedAppMemory(100);
    m_freeMB = 1000;
    // The queue was clear in the previous call, but that does not count now: 1000 is not above
    // 2048.
    EXPECT_FALSE(Lower()) << "free memory dropped again";
    m_freeMB = 4096;
    EXPECT_TRUE(Lower());
    const auto messages = Messages();
    // Two upper lines plus two lower lines: the refused resumes logged nothing.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[2], "Lower Limit Queue : FreeSize=4096 MB, LimitSize=2048 MB, FileName=clip.mp4");
    EXPECT_EQ(messages[3], "Lower Limit AppMem : UsedSize=100 MB, LimitSize=1024 MB, FileName=clip.mp4");
}

TEST_F(MemoryLimitTest, FailedMeasurementNeverSuspendsAndAlwaysResumes)
{
    m_limit.SetQueueLimit(1024, 2048);
    m_freeMB = 500;
    ASSERT_TRUE(Upper());
    // A negative figure means the measurement failed. Compared plainly, -1 would be below 1024 and
    // keep the download suspended.
    m_freeMB = -1;
    EXPECT_TRUE(Lower());
    EXPECT_FALSE(Upper());
}

TEST_F(MemoryLimitTest, SwitchingThePairsOffReleasesASuspension)
{
    m_limit.SetAppMemoryLimit(2048, 1024);
    m_limit.SetUsedAppMemory(3000);
    ASSERT_TRUE(Upper());
    // 3000 MB is still above the lower value of 1024, so only switching the pair off can release
    // it.
    EXPECT_FALSE(Lower());
    m_limit.SetAppMemoryLimit(0, 0);
    EXPECT_TRUE(Lower()) << "a download must not stay suspended by a threshold that is gone";
}

TEST(FileDownloaderMemory, MeasuresThisMachine)
{
    const long long freeMB = FileDownloaderMemoryLimit::MeasureFreeMemory();
    EXPECT_GT(freeMB, 0);
}

} // namespace
