#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "BusyThread.h"
#include "FaultyFileServer.h"
#include "FaultyServerTest.h"
#include "TransferTestSupport.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

// Servers that hold a download up (a flood of head lines, a stalled body, a
// slow disk, endless failures): the download waits as long as it is alive,
// says why it does not finish, and a stop ends it at once.
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the few attempts, a second apart, after which a download
// that gets no further ends; a download that never ends fails the test soon.
constexpr std::chrono::seconds kFewAttempts(20);

// An answer whose head holds a flood of lines: n of them, then (withBody) a
// body of 1000 bytes.
void AnswerWithLongHead(HttpTestConnection& connection, int lines, bool withBody = true)
{
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n";
    for (int i = 0; i < lines; ++i)
        head += "X-Flood-" + std::to_string(i) + ": v\r\n";
    connection.Close();
    connection.Send(head + "\r\n" + (withBody ? std::string(1000, 'x') : std::string()));
}

// A head larger than any real service sends is refused with a clear error,
// not taken as the file's answer.
TEST_F(FaultyServerTest, AnswerWithAHugeHeadIsRefusedWithAClearError)
{
    m_server.Handle("/flood.MP4",
                    [](const HttpTestRequest&, HttpTestConnection& connection) { AnswerWithLongHead(connection, 2000); });
    const std::string local = m_dir.Path("flood.MP4");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/flood.MP4", false, local.c_str(), false, 0, 10000));
    ASSERT_TRUE(WaitFor([&] { return RequestsFor("/flood.MP4").size() >= 2; }, std::chrono::seconds(120)));
    EXPECT_EQ(FileDownloadStatus::Downloading, pDownloader->GetDownloadStatus());
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
    EXPECT_EQ(FileDownloadStatus::Failed, pDownloader->GetDownloadStatus());
    EXPECT_EQ(DownloadErrorText(pDownloader).rfind("[0x80004005] The answer's head is too large : Lines=2002, Bytes=", 0),
              0u)
        << DownloadErrorText(pDownloader);
    EXPECT_EQ(0, pDownloader->GetDownloadProgress().writtenBytes);
}

// Qt's own processing of a head takes time that grows with the square of its
// lines, on the HTTP client's worker thread, and cannot be cut short. While it
// runs, a stop ends the download at once, and the client's end does not wait
// for it. Neither does the test: the process's exit leaves the worker behind.
TEST_F(FaultyServerTest, StopAndEndAreNotHeldBehindAHeadQtIsStillProcessing)
{
    // Shared with the server's thread, which ends only with the server.
    const auto sent = std::make_shared<std::atomic<bool>>(false);
    const auto closed = std::make_shared<std::atomic<bool>>(false);
    m_server.Handle("/slowhead.MP4", [sent, closed](const HttpTestRequest&, HttpTestConnection& connection) {
        // No body: the connection stays open until the client's worker, once
        // Qt is done with the head, ends the request.
        AnswerWithLongHead(connection, 40000, false);
        *sent = true;
        char c;
        while (::recv(connection.Fd(), &c, 1, 0) > 0)
        {
        }
        *closed = true;
    });
    ComPtr<IWebService> pService(CreateWebService(m_server.Origin()));
    ComPtr<IFileDownloader> pDownloader;
    ASSERT_EQ(S_OK, pService->CreateFileDownloader(&pDownloader));
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/slowhead.MP4", false, m_dir.Path("slowhead.MP4").c_str(), false, 0,
                                                60000));
    ASSERT_TRUE(WaitFor([&] { return sent->load(); }));
    // Qt's network thread has read the head and handed it to the worker once
    // that works on it for a while.
    ASSERT_TRUE(WaitForBusyThread("HttpClient", std::chrono::seconds(1), std::chrono::seconds(120)))
        << "no worker of an HTTP client took the head up";

    auto start = Clock::now();
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the stop waited for Qt";
    EXPECT_NE(FileDownloadStatus::Completed, pDownloader->GetDownloadStatus());
    EXPECT_FALSE(*closed) << "Qt was done too soon for this test to show anything";

    start = Clock::now();
    pDownloader.Reset();
    pService.Reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "the client's end waited for Qt";
}

// While Qt holds the worker with the head of one download, its request is
// given up once the worker has left a ping unanswered for a while after the
// request's silence limit, and the reason logged; the download tries again a
// few times and then ends failed with that reason. Another download of the
// same web service meanwhile goes to a fresh worker.
TEST_F(FaultyServerTest, AHeadQtHoldsTheWorkerWithIsGivenUpWithItsReasonAndOthersGoOn)
{
    m_server.Handle("/held.MP4",
                    [](const HttpTestRequest&, HttpTestConnection& connection) { AnswerWithLongHead(connection, 30000); });
    const std::string body = PatternBytes(300000);
    FaultyFileServer file(m_server, "/other.MP4", body, {});
    // Given up as held (0xA0050026) or, on a starved machine, as silent (0xA0050022).
    const auto isGivenUp = [&]() {
        const auto lines = m_pLog->Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const RecordingLogManager::Line& line) {
            for (const char* code : {"0xA0050026", "0xA0050022"})
            {
                if (line.message.rfind(std::string("Failed to send HTTP Request.(") + code +
                                           ") : Response Status Code=0, Reason Phrase=No ",
                                       0) == 0)
                    return true;
            }
            return false;
        });
    };
    ComPtr<IFileDownloader> pHeld = NewDownloader();
    // The limit leaves Qt's network thread time to read the head; Qt's worker
    // then takes longer than twice the limit. On a starved machine the head
    // may not be read within the limit: the attempt is then given up as one
    // whose server is silent, and the download must end the same way.
    const auto before = ThreadTicks("HttpClient");
    ASSERT_EQ(S_OK, pHeld->StartDownload("/held.MP4", false, m_dir.Path("held.MP4").c_str(), false, 0, 6000));
    ASSERT_TRUE(WaitFor([&] { return ThreadSpent(before, "HttpClient", std::chrono::seconds(1)) || isGivenUp(); },
                        std::chrono::seconds(120)))
        << "no worker of an HTTP client took the head up, and the attempt did not end";

    ComPtr<IFileDownloader> pOther = NewDownloader();
    ASSERT_EQ(S_OK, pOther->StartDownload("/other.MP4", false, m_dir.Path("other.MP4").c_str(), false, 0, 10000));
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pOther, std::chrono::seconds(120)))
        << DownloadErrorText(pOther);
    EXPECT_TRUE(ReadFile(m_dir.Path("other.MP4")) == body);

    EXPECT_EQ(FileDownloadStatus::Failed, WaitForDownload(pHeld, std::chrono::seconds(600))) << "it ends by itself";
    // Where Qt's worker got through the head within the limit, the head
    // itself is refused: the download fails with that reason instead. Each
    // attempt given up leaves its worker to Qt; where Qt is slower than the
    // attempts (a starved machine), the process's bound of left workers is
    // reached and the last attempt ends at once, saying so.
    const std::string error = DownloadErrorText(pHeld);
    if (error.rfind("[0x80004005] The answer's head is too large", 0) != 0)
    {
        EXPECT_TRUE(isGivenUp());
        // Given up as held, whichever way: the request left untaken, the
        // ping unanswered, or the bound reached; or as silent.
        const std::regex heldReason("^\\[0xA0050026\\] Failed to send HTTP request\\. : 0 .*Qt holds");
        EXPECT_TRUE(std::regex_search(error, heldReason) ||
                    error.rfind("[0xA0050022] Failed to send HTTP request. : 0 No answer within ", 0) == 0)
            << error;
    }
    EXPECT_EQ(0, pHeld->GetDownloadProgress().writtenBytes);
    const auto start = Clock::now();
    EXPECT_EQ(S_OK, pHeld->StopDownload());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

// The memory of this process's data segments (heap and private mappings), in bytes.
long long DataSegmentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0)
            return std::stoll(line.substr(7)) * 1024;
    return 0;
}

// Reads a named pipe on a thread of its own, pausing after each 256 KB as a
// slow disk would. The thread is joined however a case ends: one still waiting
// for a writer to open the pipe is let go by an open of its own.
class SlowPipeReader
{
public:
    SlowPipeReader(std::string path, size_t expected, int pauseMs) : m_path(std::move(path))
    {
        m_received.reserve(expected);
        m_thread = std::thread([this, pauseMs] { Read(pauseMs); });
    }
    ~SlowPipeReader() { Finish(); }

    // Waits until the pipe's writers have closed it; the bytes read.
    const std::string& Finish()
    {
        while (!m_done)
        {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    void Read(int pauseMs)
    {
        if (FILE* pFile = std::fopen(m_path.c_str(), "rb"))
        {
            std::vector<char> buffer(256 * 1024);
            size_t count;
            while ((count = std::fread(buffer.data(), 1, buffer.size(), pFile)) > 0)
            {
                m_received.append(buffer.data(), count);
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
            std::fclose(pFile);
        }
        m_done = true;
    }

    const std::string m_path;
    std::string m_received;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

TEST_F(FaultyServerTest, SlowDiskHoldsTheServerBackInsteadOfEndingRequests)
{
    // A named pipe read slowly stands for a disk slower than the network; the
    // server sends as fast as it can, whether or not it honours ranges, in
    // large pieces or in small ones that each reach the downloader alone. What
    // waits for the writer stays within its bound, and so does the memory
    // that holds it.
    const struct
    {
        const char* name;
        FileAnswer::Kind kind;
        size_t megabytes;
        size_t piece;
        int gapMs;
        int readPauseMs;   // after each 256 KB the pipe's reader takes
    } cases[] = {{"honours ranges", FileAnswer::Honest, 64, 256 * 1024, 0, 5},
                 {"ignores ranges", FileAnswer::IgnoreRange, 64, 256 * 1024, 0, 5},
                 {"small deliveries", FileAnswer::Honest, 24, 16 * 1024, 1, 50}};
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string body = PatternBytes(c.megabytes * 1024 * 1024);
        const std::string path = "/big" + std::to_string(++index) + ".MP4";
        FaultyFileServer file(m_server, path, body, std::vector<FileAnswer>(64, FileAnswer{c.kind}), c.piece,
                              c.gapMs);
        const std::string pipe = m_dir.Path("pipe" + std::to_string(index));
        ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
        SlowPipeReader reader(pipe, body.size(), c.readPauseMs);

        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        // A minute of silence at most: the rule here is the writer's bound, and a
        // starved machine under a sanitizer may take seconds to start the answer.
        ASSERT_EQ(S_OK, pDownloader->StartDownload(path.c_str(), false, pipe.c_str(), false, 0, 60000));
        // From the first data on: the server's copies of the file are made by
        // then. The bound only catches a download that hangs.
        ASSERT_TRUE(WaitFor(
            [&] {
                return pDownloader->GetDownloadProgress().receivedBytes > 0 ||
                       pDownloader->GetDownloadStatus() != FileDownloadStatus::Downloading;
            },
            std::chrono::minutes(5)))
            << "neither data nor an end";
        const long long dataBefore = DataSegmentBytes();
        long long maxQueued = 0;
        long long maxData = dataBefore;
        while (pDownloader->GetDownloadStatus() == FileDownloadStatus::Downloading)
        {
            const FileDownloadProgress progress = pDownloader->GetDownloadProgress();
            maxQueued = std::max(maxQueued, static_cast<long long>(progress.receivedBytes - progress.writtenBytes));
            maxData = std::max(maxData, DataSegmentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader, std::chrono::seconds(120)))
            << DownloadErrorText(pDownloader);
        pDownloader.Reset();

        EXPECT_TRUE(reader.Finish() == body) << "the data differs from the served bytes";
        EXPECT_LT(maxQueued, 32LL * 1024 * 1024);
#if !defined(__SANITIZE_ADDRESS__)
        // The address sanitizer holds freed blocks back before it hands them
        // out again (256 MB of them): there the data segment grows with what
        // was freed, not with what is held.
        EXPECT_LT(maxData - dataBefore, 64LL * 1024 * 1024) << "the memory held exceeds the bound";
#endif
        EXPECT_EQ(file.RequestCount(), 1);
        EXPECT_EQ(file.SentBytes(), static_cast<long long>(body.size()));
    }
}

TEST_F(FaultyServerTest, StopEndsAStalledRequestAtOnce)
{
    // The inactivity limit is a minute: a stop that waited for it would take that long.
    const int timeoutMs = 60000;
    const std::string body = PatternBytes(300000);
    FaultyFileServer file(m_server, "/stalled.MP4", body, std::vector<FileAnswer>(4, {FileAnswer::Stall, 65536}));
    for (const bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destructor" : "StopDownload");
        const std::string local = m_dir.Path(destroy ? "destroyed.MP4" : "stopped.MP4");
        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        ASSERT_EQ(S_OK, pDownloader->StartDownload("/stalled.MP4", false, local.c_str(), false, 0, timeoutMs));
        ASSERT_TRUE(WaitFor([&] { return pDownloader->GetDownloadProgress().writtenBytes == 65536; }));

        const auto start = Clock::now();
        if (destroy)
        {
            pDownloader.Reset();
        }
        else
        {
            EXPECT_EQ(S_OK, pDownloader->StopDownload());
            EXPECT_EQ(FileDownloadStatus::Stopped, pDownloader->GetDownloadStatus());
        }
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(timeoutMs / 3));
        EXPECT_TRUE(ReadFile(local) == body.substr(0, 65536));
    }
}

TEST_F(FaultyServerTest, AStalledTransferKnowsTheFileSize)
{
    // The first bytes come at once and then nothing: Qt's own progress report
    // is not due yet, the size must come from the answer's head.
    const std::string body = PatternBytes(300000);
    FaultyFileServer file(m_server, "/stalled.MP4", body, std::vector<FileAnswer>(4, {FileAnswer::Stall, 65536}));
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/stalled.MP4", false, m_dir.Path("stalled.MP4").c_str(), false, 0, 60000));
    ASSERT_TRUE(WaitFor([&] { return pDownloader->GetDownloadProgress().writtenBytes == 65536; }));
    EXPECT_EQ(static_cast<long long>(body.size()), pDownloader->GetDownloadProgress().totalBytes);
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
}

// A failure that repeats ends the download, failed, with its reason: a few
// attempts a second apart, then nothing more is asked for; the caller decides
// when the file is tried again.
TEST_F(FaultyServerTest, RepeatedFailuresEndTheDownloadWithTheirReason)
{
    const auto redirect = [](const std::string& location) {
        return [location](const HttpTestRequest&, HttpTestConnection& connection) {
            connection.Respond(302, "Found", "", location.empty() ? "" : "Location: " + location + "\r\n");
        };
    };
    for (int i = 0; i < 30; ++i)
        m_server.Handle("/hop" + std::to_string(i) + ".MP4", redirect("/hop" + std::to_string(i + 1) + ".MP4"));
    m_server.Handle("/b.MP4", redirect("/a.MP4"));
    const struct
    {
        const char* name;
        std::string path;
        std::function<void(const HttpTestRequest&, HttpTestConnection&)> handler;
        size_t requestsPerAttempt;   // of path
        const char* error;
    } cases[] = {
        {"not found", "/missing.MP4",
         [](const HttpTestRequest&, HttpTestConnection& connection) {
             connection.Respond(404, "Not Found", "no such file");
         },
         1, "[0xA0050015] Failed to send HTTP request. : 404 Not Found"},
        {"redirect to itself", "/loop.MP4", redirect("/loop.MP4"), 6,
         "[0xA005000A] Failed to send HTTP request. : 302 Found"},
        {"redirect loop of two", "/a.MP4", redirect("/b.MP4"), 3,
         "[0xA005000A] Failed to send HTTP request. : 302 Found"},
        {"chain of 30 redirects", "/hop0.MP4", nullptr, 1, "[0xA005000A] Failed to send HTTP request. : 302 Found"},
        {"redirect without a target", "/nowhere.MP4", redirect(""), 1,
         "[0xA005001D] Failed to send HTTP request. : 302 Found"},
        {"redirect to an address of garbage", "/garbage.MP4", redirect("http://[::1"), 1,
         "[0xA005001D] Failed to send HTTP request. : 302 Found"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.handler)
            m_server.Handle(c.path, c.handler);
        const std::string local = m_dir.Path("retried.MP4");
        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        const auto start = Clock::now();
        ASSERT_EQ(S_OK, pDownloader->StartDownload(c.path.c_str(), false, local.c_str(), false, 0, 10000));
        ASSERT_EQ(FileDownloadStatus::Failed, WaitForDownload(pDownloader, kFewAttempts)) << "it ends by itself";
        const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() / 1000.0;
        EXPECT_EQ(DownloadErrorText(pDownloader), c.error);
        EXPECT_EQ(RequestsFor(c.path).size(), 5 * c.requestsPerAttempt) << "five attempts";
        EXPECT_GE(seconds, 3.5) << "a second apart";
        const size_t asked = m_server.Requests().size();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_EQ(asked, m_server.Requests().size()) << "nothing is asked for once it has ended";
        EXPECT_EQ(S_OK, pDownloader->StopDownload());
        EXPECT_EQ(FileDownloadStatus::Failed, pDownloader->GetDownloadStatus());
    }
}

// An attempt is progress only when the file has got a meaningful amount
// further since the count of attempts began: a server that cuts every answer
// a little past where it began ends the download, failed, after a few
// attempts, and the bytes it brought stay for a later resume. Cuts a quarter
// of a megabyte apart, and a small file, still complete.
TEST_F(FaultyServerTest, ATransferThatTricklesEndsAfterAFewAttempts)
{
    using A = FileAnswer;
    const std::vector<FileAnswer> trickle(100, {A::Cut, 1024});
    const struct
    {
        const char* name;
        size_t size;
        std::vector<FileAnswer> answers;
        size_t requests;
        bool completes;
    } cases[] = {
        {"every answer cut 1 KiB past its start", 4 << 20, trickle, 5, false},
        {"cuts 250 kB apart", 2000000, std::vector<FileAnswer>(6, {A::Cut, 250000}), 7, true},
        {"a small file, every answer cut 1 KiB past its start", 3000, trickle, 3, true},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string body = PatternBytes(c.size);
        const std::string path = "/trickle" + std::to_string(++index) + ".MP4";
        FaultyFileServer file(m_server, path, body, c.answers);
        file.SetVersions({}, "ETag", {"\"v1\""});
        const std::string local = m_dir.Path(path.substr(1));
        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        ASSERT_EQ(S_OK, pDownloader->StartDownload(path.c_str(), false, local.c_str(), false, 0, 10000));
        const FileDownloadStatus status = WaitForDownload(pDownloader, kFewAttempts);

        std::vector<std::string> ranges = {"-"};
        const size_t cut = c.answers.front().bytes;
        for (size_t i = 1; i < c.requests; ++i)
            ranges.push_back("bytes=" + std::to_string(i * cut) + "-");
        EXPECT_EQ(file.AnsweredRanges(), ranges);
        if (c.completes)
        {
            ASSERT_EQ(FileDownloadStatus::Completed, status) << DownloadErrorText(pDownloader);
            EXPECT_TRUE(ReadFile(local) == body) << "the file differs from the served bytes";
            continue;
        }
        ASSERT_EQ(FileDownloadStatus::Failed, status) << "it ends by itself";
        EXPECT_EQ(DownloadErrorText(pDownloader).rfind("[0xA0050", 0), 0u) << DownloadErrorText(pDownloader);
        EXPECT_TRUE(ReadFile(local) == body.substr(0, c.requests * cut)) << "the bytes it brought are kept";
        EXPECT_EQ(pDownloader->GetDownloadProgress().writtenBytes, static_cast<int64_t>(c.requests * cut));
        EXPECT_EQ(ValidatorOf(pDownloader), "\"v1\"");
    }
}

// A download that waits (here for a file that keeps answering 404) keeps its
// writer asleep: nothing wakes it but data, a stop or the download's end.
TEST_F(FaultyServerTest, AWriterWithNothingToWriteSleeps)
{
    m_server.Handle("/absent.MP4", [](const HttpTestRequest&, HttpTestConnection& connection) {
        connection.Respond(404, "Not Found", "");
    });
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/absent.MP4", false, m_dir.Path("absent.MP4").c_str(), false, 0,
                                                10000));
    ASSERT_TRUE(WaitFor([&] { return RequestsFor("/absent.MP4").size() >= 2; }));
    ASSERT_EQ(1u, ThreadTicks("FileWriter").size());
    const long long before = ThreadSleeps("FileWriter");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(ThreadSleeps("FileWriter") - before, 10) << "the writer woke with nothing to write";
    EXPECT_GT(RequestsFor("/absent.MP4").size(), 2u) << "the download went on meanwhile";
    EXPECT_EQ(S_OK, pDownloader->StopDownload());
}

TEST_F(FaultyServerTest, LogLinesNameTheDownloaderAndHideQueryAndAccount)
{
    const std::string body = PatternBytes(200000);
    FaultyFileServer file(m_server, "/clip.MP4", body, {});
    const std::string url = "http://someone:secret@127.0.0.1:" + std::to_string(m_server.Port()) +
                            "/clip.MP4?token=t0ps3cret#part";
    const std::string local = m_dir.Path("clip.MP4");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload(url.c_str(), true, local.c_str(), false, 0, 10000));
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
    pDownloader->StopDownload();

    const auto lines = m_pLog->Lines();
    ASSERT_FALSE(lines.empty());
    const std::regex source(R"(FileDownloader\(\d+\))");
    bool urlLogged = false;
    for (const auto& line : lines)
    {
        EXPECT_TRUE(std::regex_match(line.source, source)) << line.source;
        EXPECT_EQ(line.message.find("secret"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("someone"), std::string::npos) << line.message;
        urlLogged = urlLogged || line.message.find("URL=http://127.0.0.1:" + std::to_string(m_server.Port()) +
                                                   "/clip.MP4,") != std::string::npos;
    }
    EXPECT_TRUE(urlLogged);
}

} // namespace
