/*
 * Drives a DownloadState directly through short call sequences and checks the status and progress
 * it ends with. Each table case builds a fresh object, puts it in a starting status and then
 * applies the steps under test, so no case inherits state from the one before. A recorded failure
 * outranks a later stop or success, and a stop freezes the received count.
 */
#include <gtest/gtest.h>

#include "FileDownloader/DownloadState.h"

using Trellick::SDK::DownloadState;
using Trellick::SDK::FileDownloadStatus;

// The status a download ends in, without threads or HTTP: what the download
// thread's end and the writer's steps make of the status they find.
namespace {

TEST(DownloadStateTest, EndOfTheDownloadThread)
{
    const struct
    {
        const char* name;
        bool failedBefore;
        bool stop;
        // S_FALSE ends as Stopped even when no stop was requested; S_OK ends as Received only if
        // neither a failure nor a stop came first.
        HRESULT lastResult;
        FileDownloadStatus expected;
    } cases[] = {
        {"whole answer", false, false, S_OK, FileDownloadStatus::Received},
        {"stop asked for", false, true, S_OK, FileDownloadStatus::Stopped},
        {"cut short on purpose", false, false, S_FALSE, FileDownloadStatus::Stopped},
        {"failed attempt", false, false, E_FAIL, FileDownloadStatus::Failed},
        {"failure stays", true, true, S_OK, FileDownloadStatus::Failed},
    };
    for (const auto& c : cases)
    {
        DownloadState state;
        state.SetStatus(FileDownloadStatus::Downloading);
        if (c.failedBefore)
            state.Fail(E_FAIL, "earlier");
        if (c.stop)
            state.RequestStop();
        state.EndDownloadThread(c.lastResult);
        EXPECT_EQ(c.expected, state.Status()) << c.name;
    }
}

TEST(DownloadStateTest, WriterStepsLeaveAFailureAlone)
{
    const struct
    {
        FileDownloadStatus found;
        FileDownloadStatus afterStop;
        FileDownloadStatus afterComplete;
    } cases[] = {
        {FileDownloadStatus::Downloading, FileDownloadStatus::Stopped, FileDownloadStatus::Stopped},
        {FileDownloadStatus::Received, FileDownloadStatus::Stopped, FileDownloadStatus::Stopped},
        {FileDownloadStatus::Failed, FileDownloadStatus::Failed, FileDownloadStatus::Failed},
    };
    for (const auto& c : cases)
    {
        DownloadState state;
        state.SetStatus(c.found);
        state.MarkStopped();
        EXPECT_EQ(c.afterStop, state.Status()) << static_cast<int>(c.found);
        // Completion acts on Received alone. MarkStopped has already turned Received into Stopped,
        // so this call must change nothing in any row.
        state.CompleteIfReceived();
        EXPECT_EQ(c.afterComplete, state.Status()) << static_cast<int>(c.found);
    }

    DownloadState received;
    received.BeginAt(0);
    received.SetTotal(200);
    // 200 of 200 bytes written is what gives the 100 percent below.
    received.RecordWritten(200, 0, 0);
    received.SetStatus(FileDownloadStatus::Received);
    received.CompleteIfReceived();
    EXPECT_EQ(FileDownloadStatus::Completed, received.Status());
    EXPECT_FLOAT_EQ(100.0f, received.Progress().percent);
}

TEST(DownloadStateTest, ProgressAfterAStopIsNotRecorded)
{
    DownloadState state;
    state.BeginAt(100);
    // The received count is the start offset plus the new bytes: 100 + 50 = 150.
    EXPECT_EQ(S_OK, state.RecordReceived(100, 50, 400, 500, false));
    EXPECT_EQ(150, state.Progress().receivedBytes);
    EXPECT_EQ(500, state.Progress().totalBytes);

    state.RequestStop();
    // Without the stop this would give 100 + 80 = 180; S_FALSE reports that the numbers were
    // ignored.
    EXPECT_EQ(S_FALSE, state.RecordReceived(100, 80, 400, 500, false));
    EXPECT_EQ(150, state.Progress().receivedBytes);
    // Nothing was recorded as written, so this is still the 100 passed to BeginAt.
    EXPECT_EQ(100, state.Progress().writtenBytes);
}

} // namespace
