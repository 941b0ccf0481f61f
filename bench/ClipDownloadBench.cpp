// Downloads shots with the download manager (its real clip downloaders) and
// prints one line of figures:
//
//   clip-download-bench URL USER PASSWORD WORK_DIR PARALLEL SHOT...
//
// WORK_DIR receives the database and the download folder ("download"). The
// line holds the wall time from the first request to the last shot recorded
// as downloaded, the bytes downloaded, the CPU seconds and peak resident
// memory of the process, and the time during which at least one file was
// being transferred (from the file downloader's log), so that the time spent
// between transfers (the fixed pauses of the download, the registration of
// the shots) shows apart.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include "Process/MemoryAllocator.h"
#include "RecordingLogManager.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositorySetter.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/AppFramework.h"
#include "appfw/db/IDatabase.h"
#include "appfw/logging/ILogManager.h"
#include "appfw/logging/ISetLogManager.h"
#include "comptr.h"

using namespace Trellick::Model;
using Clock = std::chrono::steady_clock;

namespace {

// Keeps the time of every file transfer's start and end, as the file
// downloader logs them; every other line is dropped.
class TransferLog : public RecordingLogManager
{
public:
    // A start line stores the current time under its file name, and the end line of the same name
    // turns it into a finished interval. An end without a known start is ignored. The mutex allows
    // lines to arrive from several threads.
    HRESULT Write(appfw::logging::LogLevel, const char* message, const char*, const appfw::logging::DateTime*) override
    {
        const std::string text = message;
        // Searching backwards from position 0 can match only at the very beginning, so this is a
        // prefix test.
        const bool start = text.rfind("Start download thread", 0) == 0;
        if (!start && text.rfind("End download thread", 0) != 0)
            return S_OK;
        // The key is all that follows the 9 characters of "FileName=", up to the end of the line.
        // The start and end lines of a transfer must agree in that whole remainder to be paired.
        const std::string file = text.substr(text.find("FileName=") + 9);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (start)
            m_open[file] = Clock::now();
        else if (m_open.count(file) != 0)
        {
            m_intervals.emplace_back(m_open[file], Clock::now());
            m_open.erase(file);
        }
        return S_OK;
    }

    // Seconds during which at least one transfer ran.
    double TransferSeconds()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::pair<Clock::time_point, Clock::time_point>> intervals = m_intervals;
        // Ordered by start, the intervals can be merged in one sweep that counts overlapping time
        // once. Transfers at 0-4, 2-6 and 8-9 s add 4, then 2 (from 4 to 6), then 1: 7 seconds,
        // not 9.
        std::sort(intervals.begin(), intervals.end());
        double total = 0;
        Clock::time_point end{};
        for (const auto& interval : intervals)
        {
            const Clock::time_point from = std::max(interval.first, end);
            if (interval.second > from)
                total += std::chrono::duration<double>(interval.second - from).count();
            // A short transfer can lie inside a longer one: after 0-10 s, the interval 2-3 s must
            // not pull the end back to 3.
            end = std::max(end, interval.second);
        }
        return total;
    }
    // Counts finished transfers only; one still in m_open is left out, as it is from the seconds.
    size_t TransferCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_intervals.size();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, Clock::time_point> m_open;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> m_intervals;
};

// Waits for every requested shot to be recorded as downloaded.
class Listener : public Service::IProxyDownloadEventListener
{
public:
    explicit Listener(std::set<int> shots) : m_waiting(std::move(shots)) {}

    void OnShotDownloadStatusChanged(long long, int shotNumber, Service::DownloadStatus status, bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Erasing a number that is already gone does nothing, so a repeated report is harmless. A
        // single cancelled or failed shot marks the whole run as failed and ends the wait early.
        if (status == Service::DownloadStatus::Downloaded)
            m_waiting.erase(shotNumber);
        else if (status == Service::DownloadStatus::Canceled || status == Service::DownloadStatus::Error)
            m_failed = true;
        m_changed.notify_all();
    }
    void OnShotDownloadProgressUpdated(long long, int, const Service::ProxyDownloadProgress&) override {}
    // Only prints the code: the wait is ended by the status of a shot, not by this call.
    void OnDownloadError(int hr) override
    {
        std::fprintf(stderr, "download error 0x%08X\n", static_cast<unsigned>(hr));
    }

    // True when every shot was downloaded within the limit.
    bool Wait(std::chrono::minutes limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // wait_for yields the condition's value, false after a time-out. As the condition also
        // holds after a failure, m_failed is tested once more, still under the lock.
        return m_changed.wait_for(lock, limit, [this] { return m_waiting.empty() || m_failed; }) && !m_failed;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<int> m_waiting;
    bool m_failed = false;
};

// Adds up regular files at every depth. Files that lay in the directory before the run are counted
// as well.
long long DirectoryBytes(const std::string& directory)
{
    long long bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    {
        if (entry.is_regular_file())
            bytes += static_cast<long long>(entry.file_size());
    }
    return bytes;
}

} // namespace

// Each stage that fails has its own exit code: 2 for the usage, 3 for creating the objects, 4 for
// opening the database, 5 for the set-up, 6 for a refused request and 7 for shots not finished.
int main(int argc, char** argv)
{
    // The program name, five fixed arguments and at least one shot make 7.
    if (argc < 7)
    {
        std::fprintf(stderr, "usage: %s URL USER PASSWORD WORK_DIR PARALLEL SHOT...\n", argv[0]);
        return 2;
    }
    MemoryAllocator::Configure();   // as the program does

    QCoreApplication application(argc, argv);
    const std::string work = argv[4];
    std::set<int> shots;
    // The set drops duplicates, so a shot named twice is requested and awaited once.
    for (int i = 6; i < argc; ++i)
        shots.insert(std::atoi(argv[i]));

    ComPtr<appfw::db::IDatabase> database;
    ComPtr<Repository::IProxyRepository> repository;
    ComPtr<Service::IProxyDownloadManager> manager;
    if (FAILED(AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                           reinterpret_cast<void**>(&database))) ||
        FAILED(TrellickModel_CreateInstance(Repository::CLSID_ProxyRepository, Repository::IID_IProxyRepository,
                                            reinterpret_cast<void**>(&repository))) ||
        FAILED(TrellickModel_CreateInstance(Service::CLSID_ProxyDownloadManager, Service::IID_IProxyDownloadManager,
                                            reinterpret_cast<void**>(&manager))))
        return 3;
    repository->SetDatabase(database);
    if (FAILED(repository->Open("", (work + "/ProxyDB.sqlite").c_str(), "", "")))
        return 4;

    ComPtr<TransferLog> log;
    log.Attach(new TransferLog());
    log->AddRef();
    ComPtr<appfw::logging::ISetLogManager> setLog;
    ComPtr<Repository::IRepositorySetter> setRepository;
    manager->QueryInterface(appfw::logging::IID_ISetLogManager, reinterpret_cast<void**>(&setLog));
    manager->QueryInterface(Repository::IID_IRepositorySetter, reinterpret_cast<void**>(&setRepository));
    Listener listener(shots);
    Service::ProxyDownloadSettings settings;
    settings.url = argv[1];
    settings.downloadDirectory = work + "/download";
    settings.temporaryDirectory = work + "/temporary";
    settings.updateIntervalSec = 3600;
    settings.fileNameRule = 1;
    settings.parallelDownloads = std::atoi(argv[5]);
    // The chain runs from left to right and stops at the first failure, so the manager starts only
    // after log, repository, credentials, settings and listener have been accepted.
    if (!setLog || !setRepository || FAILED(setLog->SetLogManager(log)) ||
        FAILED(setRepository->SetRepository(repository)) || FAILED(manager->SetCredential({argv[2], argv[3]})) ||
        FAILED(manager->SetDownloadSettings(settings)) || FAILED(manager->SetDownloadEventListener(&listener)) ||
        FAILED(manager->Start()))
        return 5;

    const Clock::time_point start = Clock::now();
    // Walks main's own set; the listener removes finished shots from its copy, so this loop is not
    // disturbed.
    for (int shot : shots)
    {
        if (FAILED(manager->DownloadShot(shot, true, false)))
            return 6;
    }
    // The limit holds for all shots together, not for each one.
    const bool done = listener.Wait(std::chrono::minutes(30));
    // Taken before Stop, so that shutting the manager down does not count as download time.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    manager->Stop(-1);
    if (!done)
    {
        std::fprintf(stderr, "not every shot was downloaded\n");
        return 7;
    }

    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time together: 3 s and 1 s with 700000 and 500000 microseconds give 5.2.
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const long long bytes = DirectoryBytes(settings.downloadDirectory);
    const double transfer = log->TransferSeconds();
    const double mb = static_cast<double>(bytes) / 1048576.0;
    // MBps divides by the wall time, transferMBps by the time with a transfer running: 1000 MB in
    // 20 s, 16 of them transferring, give 50.0 and 62.5, with betenS at 4.00. With no transfer
    // logged the second rate is 0 instead of a division by zero. Linux gives ru_maxrss in
    // kilobytes, hence the 1024.
    std::printf("wallS=%.2f bytes=%lld MBps=%.1f transferS=%.2f transferMBps=%.1f betweenS=%.2f cpuS=%.2f "
                "peakRssMB=%.1f files=%zu\n",
                wall, bytes, mb / wall, transfer, transfer > 0 ? mb / transfer : 0.0, wall - transfer, cpu,
                static_cast<double>(usage.ru_maxrss) / 1024.0, log->TransferCount());
    return 0;
}
