#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "FileDownloader/FileDownloader.h"
#include "SimulatedService.h"
#include "Trellick/SDK/IFileDownloadValidator.h"
#include "RecordingLogManager.h"
#include "TransferTestSupport.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

namespace {

// Media files of the simulated service's data set used by this file; every
// test has its own, since the tests run in parallel against one service.
enum MediaIndex : size_t
{
    kResumeCases = 0,   // one per case of ArrivesByteForByteWhateverTheServerDoes
    kCompleteOnDisk = 8,
    kDiskFull = 9,
    kRetried404 = 10,
    kRangeExact = 11,
    kRangeFailures = 12,   // one per case
    kWrittenOnDisk = 15,
};

nlohmann::json Header(const nlohmann::json& entry, const char* name)
{
    return entry.contains(name) ? entry[name] : nlohmann::json();
}

std::vector<std::string> RangesOf(const std::vector<nlohmann::json>& entries)
{
    std::vector<std::string> ranges;
    for (const auto& entry : entries)
        ranges.push_back(Header(entry, "range").is_null() ? "-" : Header(entry, "range").get<std::string>());
    return ranges;
}

class SimDownloadTest : public ::testing::Test
{
protected:
    SimDownloadTest() : m_pService(CreateSimWebService()) {}

    ComPtr<IFileDownloader> NewDownloader()
    {
        ComPtr<IFileDownloader> pDownloader;
        EXPECT_EQ(S_OK, m_pService->CreateFileDownloader(&pDownloader));
        return pDownloader;
    }

    ComPtr<IWebService> m_pService;
    SimControl m_sim;
    TempDir m_dir;
};

// Names the version of the bytes on disk that the download resumes.
void NameVersion(IFileDownloader* pDownloader, const std::string& validator)
{
    ComPtr<IFileDownloadValidator> pValidator;
    ASSERT_EQ(S_OK, pDownloader->QueryInterface(IID_IFileDownloadValidator, reinterpret_cast<void**>(&pValidator)));
    ASSERT_EQ(S_OK, pValidator->SetValidator(validator.c_str()));
}

struct ResumeCase
{
    const char* name;
    std::vector<std::string> faults;   // actions on the case's file, in order
    long long startPos;                // bytes of the file already on disk
    int timeoutMs;
    std::vector<std::string> ranges;   // Range header of each request, "-" for none
};

TEST_F(SimDownloadTest, ArrivesByteForByteWhateverTheServerDoes)
{
    const ResumeCase cases[] = {
        {"connection closed after 64 KiB", {"close:65536@1"}, 0, 10000, {"-", "bytes=65536-"}},
        {"500 with a body", {"status:500:Internal trouble, please retry@1"}, 0, 10000, {"-", "-"}},
        {"whole file for a ranged request", {"close:65536@1", "norange@1"}, 0, 10000, {"-", "bytes=65536-"}},
        {"stall longer than the inactivity limit", {"stall:65536:10000@1"}, 0, 3000, {"-", "bytes=65536-"}},
        {"chunked answer ended early as if whole", {"chunked:65536@1"}, 0, 10000, {"-", "bytes=65536-"}},
        {"part of the file on disk", {}, 1000, 10000, {"bytes=1000-"}},
        // Bytes whose version is not named are not resumed: their size proves nothing.
        {"part of the file on disk, its version unknown", {}, 1000, 10000, {"-"}},
    };
    size_t index = kResumeCases;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = SimControl::MediaFile(index++);
        const std::string source = SimControl::SourceBytes(path);
        for (const auto& fault : c.faults)
            m_sim.AddFault("GET " + path + "=" + fault);
        const std::string local = m_dir.Path(std::to_string(index) + ".MP4");
        WriteFile(local, source.substr(0, static_cast<size_t>(c.startPos)));

        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        if (c.ranges.front() != "-")
            NameVersion(pDownloader, SimulatedService::ETagOf(SimulatedService::DataDir() + "/" + path));
        ASSERT_EQ(S_OK, pDownloader->StartDownload(("/" + path).c_str(), false, local.c_str(), true, c.startPos,
                                                   c.timeoutMs));
        // The bytes on disk count as written from the start (the download's
        // thread may already have added to them). Bytes of an unknown version
        // may already be cut back by that thread.
        if (c.ranges.front() != "-")
        {
            EXPECT_GE(pDownloader->GetDownloadProgress().writtenBytes, c.startPos);
        }
        ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);

        EXPECT_TRUE(ReadFile(local) == source) << "the file differs from the served bytes";
        const FileDownloadProgress progress = pDownloader->GetDownloadProgress();
        EXPECT_EQ(progress.writtenBytes, static_cast<int64_t>(source.size()));
        EXPECT_EQ(progress.totalBytes, static_cast<int64_t>(source.size()));
        EXPECT_FLOAT_EQ(progress.percent, 100.0f);
        const auto journal = m_sim.Journal(path);
        EXPECT_EQ(RangesOf(journal), c.ranges);
        for (const auto& entry : journal)
            EXPECT_EQ(Header(entry, "ignoreTraffic"), "true");
        EXPECT_EQ(S_OK, pDownloader->StopDownload());
    }
}

TEST_F(SimDownloadTest, FileAlreadyCompleteEndsWithRangeNotSatisfiable)
{
    const std::string path = SimControl::MediaFile(kCompleteOnDisk);
    const std::string source = SimControl::SourceBytes(path);
    const std::string local = m_dir.Path("complete.MP4");
    WriteFile(local, source);

    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    NameVersion(pDownloader, SimulatedService::ETagOf(SimulatedService::DataDir() + "/" + path));
    ASSERT_EQ(S_OK, pDownloader->StartDownload(("/" + path).c_str(), false, local.c_str(), false,
                                               static_cast<long long>(source.size()), 10000));
    ASSERT_EQ(FileDownloadStatus::Failed, WaitForDownload(pDownloader));
    EXPECT_EQ(DownloadErrorText(pDownloader).rfind("[0xA0050025] Requested range not satisfiable", 0), 0u)
        << DownloadErrorText(pDownloader);
    EXPECT_EQ(m_sim.Journal(path).size(), 1u) << "a refused range is not asked again";
    EXPECT_TRUE(ReadFile(local) == source);
}

TEST_F(SimDownloadTest, FullDiskEndsTheDownloadAndKeepsWhatWasWritten)
{
    const std::string path = SimControl::MediaFile(kDiskFull);
    const std::string source = SimControl::SourceBytes(path);
    const std::string local = m_dir.Path("full.MP4");
    const size_t onDisk = 30000;
    const rlim_t limit = 80000;
    WriteFile(local, source.substr(0, onDisk));

    // The file may not grow past limit bytes: writes beyond fail as on a full disk.
    struct rlimit previous;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &previous));
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = limit;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));

    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload(("/" + path).c_str(), false, local.c_str(), true,
                                               static_cast<long long>(onDisk), 10000));
    const FileDownloadStatus status = WaitForDownload(pDownloader);
    // What a caller records on seeing the failure is in the file already.
    const long long writtenAtFailure = pDownloader->GetDownloadProgress().writtenBytes;
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
    ::setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_EQ(FileDownloadStatus::Failed, status);
    EXPECT_EQ(DownloadErrorText(pDownloader), "[0xA0010106] Failed to write file : FileName=" + local);
    const std::string written = ReadFile(local);
    EXPECT_GE(written.size(), onDisk);
    EXPECT_LE(written.size(), static_cast<size_t>(limit));
    EXPECT_TRUE(written == source.substr(0, written.size())) << "the bytes in the file are the file's first bytes";
    EXPECT_EQ(writtenAtFailure, static_cast<long long>(written.size()));
    EXPECT_EQ(pDownloader->GetDownloadProgress().writtenBytes, static_cast<int64_t>(written.size()));
    EXPECT_EQ(m_sim.Journal(path).size(), 1u) << "a write failure is not retried";
}

// The written bytes are what a resume trusts: they count only bytes the file
// holds, never bytes still on their way to it.
TEST_F(SimDownloadTest, WrittenBytesAreBytesInTheFile)
{
    const std::string path = SimControl::MediaFile(kWrittenOnDisk);
    const long long paused = 10000;   // no multiple of a disk block
    m_sim.AddFault("GET " + path + "=stall:" + std::to_string(paused) + ":3000@1");
    const std::string local = m_dir.Path("written.MP4");

    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload(("/" + path).c_str(), false, local.c_str(), true, 0, 10000));
    ASSERT_TRUE(WaitFor([&] { return pDownloader->GetDownloadProgress().writtenBytes == paused; }));
    struct stat file;
    ASSERT_EQ(0, ::stat(local.c_str(), &file));
    EXPECT_EQ(paused, static_cast<long long>(file.st_size));
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
    EXPECT_TRUE(ReadFile(local) == SimControl::SourceBytes(path));
}

TEST_F(SimDownloadTest, MissingFileEndsFailedAfterAFewAttempts)
{
    const std::string path = SimControl::MediaFile(kRetried404) + ".missing";
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(AFW_E_NOT_OPEN, pDownloader->GetDownloadError(&pError));
    EXPECT_EQ(S_FALSE, pDownloader->StopDownload()) << "never started";

    const std::string local = m_dir.Path("missing.MP4");
    ASSERT_EQ(S_OK, pDownloader->StartDownload(("/" + path).c_str(), false, local.c_str(), true, -5, 10000));
    EXPECT_EQ(S_FALSE, pDownloader->StartDownload(("/" + path).c_str(), false, local.c_str(), true, 0, 10000));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return m_sim.Journal(path).size() >= 2; }));
    EXPECT_EQ(AFW_E_NOT_OPEN, pDownloader->GetDownloadError(&pError)) << "still downloading";

    EXPECT_EQ(FileDownloadStatus::Failed, WaitForDownload(pDownloader)) << "it ends by itself";
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(DownloadErrorText(pDownloader).rfind("[0xA0050015] Failed to send HTTP request. : 404", 0), 0u)
        << DownloadErrorText(pDownloader);
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
    EXPECT_EQ(S_FALSE, pDownloader->StopDownload());
    const auto journal = m_sim.Journal(path);
    EXPECT_EQ(journal.size(), 5u) << "five attempts";
    EXPECT_LE(journal.size(), static_cast<size_t>(seconds.count()) + 2) << "attempts are a second apart";
    for (const auto& entry : journal)
        EXPECT_TRUE(Header(entry, "range").is_null()) << "a negative start position counts as 0";
    EXPECT_EQ(ReadFile(local), "") << "no error page in the file";
}

TEST_F(SimDownloadTest, RangeDownloadWritesExactlyTheAskedBytes)
{
    const std::string path = SimControl::MediaFile(kRangeExact);
    const std::string local = m_dir.Path("range.MP4");
    WriteFile(local, std::string(5000, 'x'));

    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartRangeDownload(("/" + path).c_str(), false, local.c_str(), "bytes=100-1123", true));
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
    EXPECT_TRUE(ReadFile(local) == SimControl::SourceBytes(path).substr(100, 1024));
    const auto journal = m_sim.Journal(path);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(Header(journal[0], "range"), "bytes=100-1123");
    EXPECT_EQ(Header(journal[0], "ignoreTraffic"), "true");
    EXPECT_EQ(pDownloader->GetDownloadProgress().receivedBytes, 1024);
}

TEST_F(SimDownloadTest, FailedRangeDownloadLeavesNoFile)
{
    const struct
    {
        const char* name;
        const char* fault;   // on the case's file; null for a file the service does not have
        const char* errorStart;
    } cases[] = {
        {"range ignored", "norange@1", "[0x80004005] The server ignored the range"},
        {"no data for more than a second", "stall:1000:2500@1", "[0xA0050022] Failed to send HTTP request."},
        {"not found", nullptr, "[0xA0050015] Failed to send HTTP request. : 404"},
    };
    size_t index = kRangeFailures;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = SimControl::MediaFile(index++);
        if (c.fault != nullptr)
            m_sim.AddFault("GET " + path + "=" + c.fault);
        else
            path += ".missing";
        const std::string local = m_dir.Path(std::to_string(index) + ".MP4");

        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        ASSERT_EQ(S_OK, pDownloader->StartRangeDownload(("/" + path).c_str(), false, local.c_str(), "bytes=0-", false));
        EXPECT_EQ(FileDownloadStatus::Failed, WaitForDownload(pDownloader));
        EXPECT_EQ(DownloadErrorText(pDownloader).rfind(c.errorStart, 0), 0u) << DownloadErrorText(pDownloader);
        EXPECT_FALSE(FileExists(local));
        EXPECT_EQ(m_sim.Journal(path).size(), 1u) << "no retry";
    }
}

// Downloads from a loopback server that sends a body slowly, for the paths
// that depend on timing: memory suspension, stop, file removal, POST.
class PacedDownloadTest : public ::testing::Test
{
protected:
    PacedDownloadTest()
        : m_body(PatternBytes(512 * 1024)), m_pConnection(CreateConnection(m_server.Origin())),
          m_pLog(new RecordingLogManager())
    {
        m_server.Handle("/clip.MP4", [this](const HttpTestRequest& request, HttpTestConnection& connection) {
            ServePaced(request, connection, m_body, 16 * 1024, 15);
        });
    }

    // A downloader whose free-memory figure is m_freeMB.
    ComPtr<IFileDownloader> NewDownloader()
    {
        auto* pDownloader = new FileDownloader(m_pConnection, [this] { return m_freeMB.load(); });
        ComPtr<IFileDownloader> pInterface;
        pDownloader->NonDelegatingQueryInterface(IID_IFileDownloader, reinterpret_cast<void**>(&pInterface));
        pInterface->SetLogManager(m_pLog);
        return pInterface;
    }

    bool Logged(const std::string& message)
    {
        for (const auto& line : m_pLog->Lines())
            if (line.message == message)
                return true;
        return false;
    }
    std::string LoggedStartingWith(const std::string& prefix)
    {
        for (const auto& line : m_pLog->Lines())
            if (line.message.rfind(prefix, 0) == 0)
                return line.message;
        return std::string();
    }

    std::string m_body;      // before the server, whose threads read it until it is gone
    HttpTestServer m_server;
    std::shared_ptr<ServiceConnection> m_pConnection;
    ComPtr<RecordingLogManager> m_pLog;
    std::atomic<long long> m_freeMB{4096};
    TempDir m_dir;
};

TEST_F(PacedDownloadTest, StartsSuspendedWhileFreeMemoryIsShort)
{
    const std::string local = m_dir.Path("clip.MP4");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    pDownloader->SetQueueLimitMBSize(1024, 2048);
    m_freeMB = 500;
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/clip.MP4", false, local.c_str(), false, 0, 10000));
    EXPECT_EQ(FileDownloadStatus::Suspended, pDownloader->GetDownloadStatus());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(m_server.Requests().empty()) << "nothing is asked while suspended";

    m_freeMB = 4096;
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
    EXPECT_TRUE(ReadFile(local) == m_body);
    EXPECT_TRUE(Logged("Upper Limit Queue : FreeSize=500 MB, LimitSize=1024 MB, FileName=" + local));
    EXPECT_TRUE(Logged("Lower Limit Queue : FreeSize=4096 MB, LimitSize=2048 MB, FileName=" + local));
    EXPECT_TRUE(Logged("Resume download :  FileName=" + local));
}

TEST_F(PacedDownloadTest, SuspendsMidBodyAndResumesWhereTheQueueEnded)
{
    const std::string local = m_dir.Path("clip.MP4");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    pDownloader->SetAppMemoryLimitMBSize(2048, 1024);
    pDownloader->SetUsedAppMemoryMBSize(100);
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/clip.MP4", false, local.c_str(), false, 0, 10000));
    ASSERT_TRUE(WaitFor([&] { return pDownloader->GetDownloadProgress().receivedBytes >= 64 * 1024; }));

    pDownloader->SetUsedAppMemoryMBSize(3000);
    ASSERT_TRUE(WaitFor([&] { return pDownloader->GetDownloadStatus() == FileDownloadStatus::Suspended; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(FileDownloadStatus::Suspended, pDownloader->GetDownloadStatus());
    EXPECT_EQ(m_server.Requests().size(), 1u);

    pDownloader->SetUsedAppMemoryMBSize(500);
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
    EXPECT_TRUE(ReadFile(local) == m_body) << "the file differs from the served bytes";

    const std::string suspend = LoggedStartingWith("Suspend download : StartPos=0, DataSize=");
    ASSERT_FALSE(suspend.empty());
    const long long queued = std::stoll(suspend.substr(suspend.find("DataSize=") + 9));
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(queued) + "-");
    EXPECT_TRUE(Logged("Upper Limit AppMem : UsedSize=3000 MB, LimitSize=2048 MB, FileName=" + local));
    EXPECT_TRUE(Logged("Lower Limit AppMem : UsedSize=500 MB, LimitSize=1024 MB, FileName=" + local));
}

TEST_F(PacedDownloadTest, StopWhileTheWriterCatchesUpEndsStopped)
{
    // The reader of the pipe (the disk) holds back until the stop, so the queue
    // fills and the running request is held back to wait for the writer.
    const std::string body = PatternBytes(48 * 1024 * 1024);
    m_server.Handle("/big.MP4", [&](const HttpTestRequest& request, HttpTestConnection& connection) {
        ServePaced(request, connection, body, 256 * 1024, 1);
    });
    const std::string pipe = m_dir.Path("pipe.MP4");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    std::atomic<bool> read{false};
    std::thread reader([&] {
        FILE* pFile = std::fopen(pipe.c_str(), "rb");
        while (!read)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        char buffer[64 * 1024];
        while (std::fread(buffer, 1, sizeof(buffer), pFile) > 0)
        {
        }
        std::fclose(pFile);
    });

    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/big.MP4", false, pipe.c_str(), false, 0, 10000));
    const bool waiting = WaitFor([&] {
        const FileDownloadProgress progress = pDownloader->GetDownloadProgress();
        return progress.receivedBytes - progress.writtenBytes > 12LL * 1024 * 1024;
    });
    const FileDownloadProgress seen = pDownloader->GetDownloadProgress();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::thread stopper([&] { pDownloader->StopDownload(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    read = true;
    stopper.join();
    reader.join();

    ASSERT_TRUE(waiting) << "the queue never filled: received " << seen.receivedBytes << ", written "
                         << seen.writtenBytes << ", status " << static_cast<int>(pDownloader->GetDownloadStatus());
    EXPECT_EQ(FileDownloadStatus::Stopped, pDownloader->GetDownloadStatus()) << DownloadErrorText(pDownloader);
}

TEST_F(PacedDownloadTest, StopDuringAWholeFileAnswerLeavesTheFileConsistent)
{
    // A server that ignores the range and sends the whole file, slowly.
    m_server.Handle("/norange.MP4", [this](const HttpTestRequest&, HttpTestConnection& connection) {
        if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_body.size()) + "\r\n\r\n"))
            return;
        for (size_t position = 0; position < m_body.size(); position += 16 * 1024)
        {
            if (!connection.Send(m_body.substr(position, 16 * 1024)))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
    const std::string local = m_dir.Path("clip.MP4");
    const long long onDisk = 100000;
    WriteFile(local, m_body.substr(0, static_cast<size_t>(onDisk)));

    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/norange.MP4", false, local.c_str(), false, onDisk, 10000));
    ASSERT_TRUE(WaitFor([&] { return pDownloader->GetDownloadProgress().writtenBytes > onDisk + 64 * 1024; }));
    EXPECT_EQ(S_OK, pDownloader->StopDownload());

    // Whatever is left is the file's beginning, and the written count says how much.
    const std::string written = ReadFile(local);
    EXPECT_TRUE(written == m_body.substr(0, written.size())) << "the bytes in the file are not the file's first bytes";
    EXPECT_EQ(pDownloader->GetDownloadProgress().writtenBytes, static_cast<int64_t>(written.size()));
}

TEST_F(PacedDownloadTest, RemovedFileEndsTheDownload)
{
    const std::string local = m_dir.Path("clip.MP4");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/clip.MP4", false, local.c_str(), false, 0, 10000));
    ASSERT_TRUE(WaitFor([&] { return pDownloader->GetDownloadProgress().writtenBytes > 0; }));
    std::remove(local.c_str());
    EXPECT_EQ(FileDownloadStatus::Failed, WaitForDownload(pDownloader));
    EXPECT_EQ(DownloadErrorText(pDownloader), "[0xA0010106] Failed to write file : FileName=" + local);
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
}

TEST_F(PacedDownloadTest, StoppedRangeDownloadLeavesNoFile)
{
    const std::string local = m_dir.Path("clip.MP4");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartRangeDownload(m_server.Url("/clip.MP4").c_str(), true, local.c_str(), nullptr,
                                                    false));
    ASSERT_TRUE(WaitFor([&] { return pDownloader->GetDownloadProgress().receivedBytes > 0; }));
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
    EXPECT_EQ(FileDownloadStatus::Stopped, pDownloader->GetDownloadStatus());
    EXPECT_FALSE(FileExists(local));
    EXPECT_FALSE(m_server.Requests()[0].HasHeader("Range"));
    EXPECT_FALSE(m_server.Requests()[0].HasHeader("ignoreTraffic"));
}

TEST_F(PacedDownloadTest, PostDownloadSendsThePasswordDocument)
{
    const std::string profile = PatternBytes(3000);
    m_server.Handle("/profile.zip", [&](const HttpTestRequest&, HttpTestConnection& connection) {
        connection.Respond(200, "OK", profile);
    });
    const struct
    {
        const char* password;
        const char* body;
    } cases[] = {
        {"p<&>\"w", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><password>p&lt;&amp;&gt;\"w</password>"},
        {nullptr, ""},
    };
    for (const auto& c : cases)
    {
        const std::string local = m_dir.Path("profile.zip");
        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        ASSERT_EQ(S_OK, pDownloader->StartDownloadByPost("profile.zip", false, local.c_str(), c.password));
        ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
        EXPECT_TRUE(ReadFile(local) == profile);
        const HttpTestRequest request = m_server.Requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.Header("ignoreTraffic"), "true");
        EXPECT_EQ(request.body, c.body);
    }

    const std::string local = m_dir.Path("missing.zip");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownloadByPost("missing.zip", false, local.c_str(), "pw"));
    EXPECT_EQ(FileDownloadStatus::Failed, WaitForDownload(pDownloader));
    EXPECT_FALSE(FileExists(local)) << "a failed download leaves no file";
}

TEST(FileDownloaderArguments, AreCheckedBeforeAnythingStarts)
{
    ComPtr<IWebService> pService = CreateWebService("http://127.0.0.1:9/");
    ComPtr<IFileDownloader> pDownloader;
    ASSERT_EQ(S_OK, pService->CreateFileDownloader(&pDownloader));
    EXPECT_EQ(E_POINTER, pDownloader->StartDownload(nullptr, false, "f", false, 0, 1000));
    EXPECT_EQ(E_POINTER, pDownloader->StartRangeDownload("u", false, nullptr, nullptr, false));
    EXPECT_EQ(E_INVALIDARG, pDownloader->StartDownloadByPost("", false, "f", nullptr));
    EXPECT_EQ(E_INVALIDARG, pDownloader->StartDownload("u", false, "", false, 0, 1000));
    EXPECT_EQ(E_POINTER, pDownloader->GetDownloadError(nullptr));
    EXPECT_EQ(FileDownloadStatus::Idle, pDownloader->GetDownloadStatus());

    ComPtr<appfw::net::IHttpDownloadEventListener> pListener;
    EXPECT_EQ(S_OK, pDownloader.As(appfw::net::IID_IHttpDownloadEventListener, pListener));
    EXPECT_EQ(E_UNEXPECTED, pListener->OnDataRecieved("x", 1, 1)) << "no open file";

    pService->SetHttpClient(nullptr);
    ComPtr<IFileDownloader> pNone;
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->CreateFileDownloader(nullptr));
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->CreateFileDownloader(&pNone));
}

} // namespace
