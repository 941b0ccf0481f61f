/*
 * Drives ThumbnailCreateManager with the installed ffmpeg, or a script or a missing file in its
 * place, to cut small pictures from the simulated service's proxy videos. Each test has a
 * temporary directory for the pictures, the work folder and a link to ffmpeg. Requests go in
 * through CreateThumbnail or AddCreateRequest, workers run them on other threads, and the outcome
 * is seen in three places: the listener, the log and the files. The listener must be set before
 * Start, as a running manager refuses it, while settings may change between runs.
 */
#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../sdk/RecordingLogManager.h"
#include "Service/Media/ThumbnailCreateManager.h"
#include "SimulatedService.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Service/IZephrantWebServiceSetter.h"
#include "comptr.h"

using namespace Trellick::Model::Service;

namespace {

// Collects the reported ids in the order of their arrival. The manager calls it from its own
// threads while the test reads, so both sides take the mutex.
class CompletionRecorder : public IThumbnailCreateEventListener
{
public:
    void OnThumbnailCreateCompleted(long long fileId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fileIds.push_back(fileId);
    }

    // Returns a copy made under the lock, so the caller can go through it while further
    // completions arrive.
    std::vector<long long> FileIds()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fileIds;
    }

    // Waits until count completions have arrived or the time is up.
    bool WaitFor(size_t count, int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (FileIds().size() < count)
        {
            // The count is looked at before the clock in each turn, so completions that arrived
            // during the last sleep still count even if the time is up by then.
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<long long> m_fileIds;
};

// The picture's codec and size as ffprobe reads them: "mjpeg,80,45".
std::string Probe(const QString& path)
{
    QProcess probe;
    // Asks for the first video stream only, as bare values parted by commas, so that the answer is
    // one line that can be compared whole.
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name,width,height",
                            "-of", "csv=p=0", path});
    // ffprobe ends by itself; a loaded machine may take long to run it.
    if (!probe.waitForFinished(300000) || probe.exitCode() != 0)
        return std::string();
    // The line break at the end has to go, or no comparison with "mjpeg,80,45" would hold.
    return probe.readAllStandardOutput().trimmed().toStdString();
}

class ThumbnailCreateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // ffmpeg lies in the application directory; here the system's, linked in.
        const QString systemFfmpeg = QStandardPaths::findExecutable("ffmpeg");
        ASSERT_FALSE(systemFfmpeg.isEmpty()) << "ffmpeg is not installed";
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("app")));
        ASSERT_TRUE(QFile::link(systemFfmpeg, m_dir.filePath("app/ffmpeg")));

        m_pLog.Attach(new RecordingLogManager());
        m_pLog->AddRef();
        m_pManager.Attach(new ThumbnailCreateManager());
        m_pManager->AddRef();
        m_pManager->SetLogManager(m_pLog);
        // Zero workers is accepted and still gives one, as the first test shows when ids 7 and 8
        // complete in turn.
        ASSERT_EQ(S_OK, m_pManager->SetCreateSettings(Settings(Path("app/ffmpeg"), 0)));
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed SetUp, so the manager may be null here.
        // The stop must come now: m_listener is declared last and so destroyed first, and a worker
        // still running would then call a recorder that is gone.
        if (m_pManager)
            m_pManager->Stop(-1);
    }

    // The work directory is only named here and not created, so the tests can see whether Start
    // makes it.
    ThumbnailCreateSettings Settings(const std::string& ffmpeg, int workers)
    {
        ThumbnailCreateSettings settings;
        settings.workDirectory = Path("work");
        settings.ffmpegPath = ffmpeg;
        settings.parallelCreates = workers;
        return settings;
    }

    std::string Path(const char* name) { return m_dir.filePath(name).toStdString(); }

    // Builds a proxy's path from its clip name, whose characters 1 to 3 give the folder:
    // "A001C001" yields "001" and so ftproot/1001/A001C001/A001C001.MP4 in the data directory.
    static std::string Proxy(const char* clip)
    {
        const std::string shot = std::string(clip).substr(1, 3);
        return SimulatedService::DataDir() + "/ftproot/1" + shot + "/" + clip + "/" + clip + ".MP4";
    }

    // Searches all lines logged so far, not just new ones. The texts therefore include the file id
    // where one request has to be told from another.
    bool Logged(const std::string& text)
    {
        for (const auto& line : m_pLog->Lines())
        {
            if (line.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    QTemporaryDir m_dir;
    ComPtr<RecordingLogManager> m_pLog;
    ComPtr<ThumbnailCreateManager> m_pManager;
    CompletionRecorder m_listener;
};

TEST_F(ThumbnailCreateManagerTest, CutsSmallPicturesFromProxiesAndReportsEach)
{
    // Checked first, so that missing test data shows up as such and not as a failed thumbnail run.
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(Proxy("A001C001"))));
    ASSERT_EQ(S_OK, m_pManager->SetCreateRequestEventListener(&m_listener));
    ASSERT_EQ(S_OK, m_pManager->Start());
    EXPECT_TRUE(QFileInfo(m_dir.filePath("work")).isDir());

    // The path strings are temporaries that end with this statement. A request run later on a
    // worker must not depend on the pointers passed here.
    EXPECT_EQ(S_OK, m_pManager->CreateThumbnail(7, Proxy("A001C001").c_str(), Path("first.jpg").c_str()));
    EXPECT_EQ(S_OK, m_pManager->CreateThumbnail(8, Proxy("A002C001").c_str(), Path("second.png").c_str()));
    ASSERT_TRUE(m_listener.WaitFor(2, 30));
    EXPECT_EQ((std::vector<long long>{7, 8}), m_listener.FileIds()) << "one worker takes them in turn";

    // The picture's format follows the extension of the requested path, .jpg or .png, while the
    // size is 80 by 45 for both.
    EXPECT_EQ("mjpeg,80,45", Probe(m_dir.filePath("first.jpg")));
    EXPECT_EQ("png,80,45", Probe(m_dir.filePath("second.png")));
    EXPECT_TRUE(QFileInfo(m_dir.filePath("work/createdThum")).isDir());
    EXPECT_TRUE(Logged("Start thumbnail create. : FileID=7"));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
}

TEST_F(ThumbnailCreateManagerTest, RequestsQueuedWhileStoppedRunOnceAfterStart)
{
    ASSERT_EQ(S_OK, m_pManager->SetCreateSettings(Settings(Path("app/ffmpeg"), 3)));
    ASSERT_EQ(S_OK, m_pManager->SetCreateRequestEventListener(&m_listener));
    // CreateThumbnail needs a running manager. AddCreateRequest, used below, takes requests while
    // it is stopped and keeps them for the start.
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_pManager->CreateThumbnail(1, Proxy("A001C001").c_str(), Path("x.jpg").c_str()));

    // A picture that exists already is not made again; a second request of a
    // waiting id is dropped with its paths.
    QFile existing(m_dir.filePath("existing.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_EQ(S_OK, m_pManager->AddCreateRequest(1, Proxy("A001C001"), Path("existing.jpg")));
    EXPECT_EQ(S_OK, m_pManager->AddCreateRequest(2, Proxy("A001C001"), Path("two.jpg")));
    EXPECT_EQ(S_OK, m_pManager->AddCreateRequest(2, Proxy("A002C001"), Path("two-again.jpg")));
    EXPECT_EQ(S_OK, m_pManager->AddCreateRequest(3, Proxy("A003C001"), Path("three.jpg")));
    EXPECT_EQ(S_OK, m_pManager->AddCreateRequest(4, Proxy("A004C001"), Path("four.jpg")));

    ASSERT_EQ(S_OK, m_pManager->Start());
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_pManager->SetCreateRequestEventListener(nullptr));
    // Five requests lead to three completions: id 1 is skipped for its existing picture and the
    // second request of id 2 is dropped, which leaves 2, 3 and 4.
    ASSERT_TRUE(m_listener.WaitFor(3, 30));
    // Waiting for three would not notice a fourth, so surplus completions get another 1.5 s to
    // show up before the ids are compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Three workers run them side by side: each id once, in any order.
    std::vector<long long> fileIds = m_listener.FileIds();
    std::sort(fileIds.begin(), fileIds.end());
    EXPECT_EQ((std::vector<long long>{2, 3, 4}), fileIds);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("two-again.jpg")));
    EXPECT_EQ(0, QFileInfo(m_dir.filePath("existing.jpg")).size()) << "an existing file is left alone";
    for (const char* name : {"ThumbnailCreator(1)", "ThumbnailCreator(2)", "ThumbnailCreator(3)"})
        EXPECT_TRUE(Logged(std::string("Start task. : ") + name)) << name;
}

TEST_F(ThumbnailCreateManagerTest, RefusesUnusableSettings)
{
    // Taken before the refused calls, to show at the end that a refusal leaves the earlier
    // settings in force.
    const ThumbnailCreateSettings kept = m_pManager->GetThumbnailCreateSettings();
    ThumbnailCreateSettings noDirectory = Settings("ffmpeg", 1);
    noDirectory.workDirectory.clear();
    // Each of the two settings lacks one thing, the work directory or the path of ffmpeg, so each
    // check is tested by itself.
    for (const ThumbnailCreateSettings& settings : {noDirectory, Settings("", 1)})
        EXPECT_EQ(MODEL_E_SETTINGS, m_pManager->SetCreateSettings(settings));
    EXPECT_EQ(kept.ffmpegPath, m_pManager->GetThumbnailCreateSettings().ffmpegPath);

    ComPtr<IThumbnailCreateManager> pInterface;
    EXPECT_EQ(S_OK, m_pManager->NonDelegatingQueryInterface(IID_IThumbnailCreateManager,
                                                            reinterpret_cast<void**>(&pInterface)));
    void* pSetter = nullptr;
    // The manager offers its own interface but not the web service setter, and must say so by the
    // standard COM code.
    EXPECT_EQ(E_NOINTERFACE, m_pManager->NonDelegatingQueryInterface(IID_IZephrantWebServiceSetter, &pSetter));
    EXPECT_EQ(MODEL_E_INVALID_STATE, m_pManager->Pause());
}

TEST_F(ThumbnailCreateManagerTest, WorkingDirectoryThatCannotBeMadeKeepsTheServiceStopped)
{
    // A plain file cannot be the parent of a directory, so blocker/work cannot be created,
    // whatever rights the test runs with.
    QFile blocker(m_dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ThumbnailCreateSettings settings = Settings(Path("app/ffmpeg"), 1);
    settings.workDirectory = Path("blocker/work");
    // The settings are accepted because the path is not empty. The directory is tried only at
    // Start, which is where the failure has to appear.
    ASSERT_EQ(S_OK, m_pManager->SetCreateSettings(settings));

    EXPECT_TRUE(FAILED(m_pManager->Start()));
    EXPECT_EQ(static_cast<int>(ServiceStatus::Stopped), m_pManager->GetStatus());
    EXPECT_TRUE(Logged("Failed to create working directory."));
}

TEST_F(ThumbnailCreateManagerTest, FailedRunsAreLoggedAndNotReported)
{
    ASSERT_EQ(S_OK, m_pManager->SetCreateRequestEventListener(&m_listener));
    // A path to a missing program passes the settings check, which refuses an empty one, so the
    // fault shows only when a request runs.
    ASSERT_EQ(S_OK, m_pManager->SetCreateSettings(Settings(Path("app/missing-ffmpeg"), 1)));
    ASSERT_EQ(S_OK, m_pManager->Start());
    EXPECT_EQ(S_OK, m_pManager->CreateThumbnail(1, Proxy("A001C001").c_str(), Path("none.jpg").c_str()));
    // A later run takes the settings of its own time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The first request must have failed before the settings change; otherwise it could pick up
    // the working ffmpeg and succeed.
    while (!Logged("Failed to create thumbnail.(0xA1010100) : FileID=1") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(S_OK, m_pManager->SetCreateSettings(Settings(Path("app/ffmpeg"), 1)));
    QFile notVideo(m_dir.filePath("not-video.mp4"));
    ASSERT_TRUE(notVideo.open(QIODevice::WriteOnly));
    // The file exists and can be read but is no video, so this time ffmpeg itself runs and fails.
    notVideo.write("not a video");
    notVideo.close();
    EXPECT_EQ(S_OK, m_pManager->CreateThumbnail(2, Path("not-video.mp4").c_str(), Path("bad.jpg").c_str()));
    EXPECT_EQ(E_POINTER, m_pManager->CreateThumbnail(3, nullptr, Path("null.jpg").c_str()));

    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Logged("Finish to create thumbnailt : FileID=2") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Gives a report that should not come the time to arrive, since the empty list checked below
    // proves nothing if it is read too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));

    EXPECT_TRUE(m_listener.FileIds().empty());
    EXPECT_TRUE(Logged("Not found ffmpeg. : FileID=1"));
    EXPECT_TRUE(Logged("Failed to create thumbnail.(0xA1010100) : FileID=1()"));
    EXPECT_TRUE(Logged("Invalid data found")) << "ffmpeg's own report reaches the log";
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("bad.jpg")));
}

TEST_F(ThumbnailCreateManagerTest, StopKillsARunningFfmpegWithoutReport)
{
    // A stand-in for ffmpeg that never ends by itself.
    QFile script(m_dir.filePath("app/slow-ffmpeg"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // With exec the shell becomes the sleep, so a kill of the started process ends the sleep too.
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    // A file written by QFile is not executable by default, and the script could not be started
    // without the owner's execute right.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(S_OK, m_pManager->SetCreateSettings(Settings(Path("app/slow-ffmpeg"), 1)));
    ASSERT_EQ(S_OK, m_pManager->SetCreateRequestEventListener(&m_listener));
    ASSERT_EQ(S_OK, m_pManager->Start());
    EXPECT_EQ(S_OK, m_pManager->CreateThumbnail(5, Proxy("A001C001").c_str(), Path("slow.jpg").c_str()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Logged("Start thumbnail create. : FileID=5") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The log line says that the run begins, not that the process exists, so a little more time is
    // given for the launch.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(S_OK, m_pManager->Stop(-1));
    // The script would sleep for 60 s, so a stop within 10 s can only mean that it was ended and
    // not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10)) << "ffmpeg was not killed";
    EXPECT_TRUE(m_listener.FileIds().empty());
}

} // namespace
