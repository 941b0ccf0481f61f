// Registration benchmark of the download manager (not a test; see README.md).
//
//   registration-bench BASE_URL USER PASSWORD WORK_DIR [WALKS]
//
// Starts a download manager of the model library on a new database in
// WORK_DIR against the service at BASE_URL, waits until its first walk of the
// shot list has registered every shot with its metadata and clips (and, with
// WALKS 2, until a second walk over the known shots has ended), and prints the
// wall time and the time spent in database calls of each walk (wall and CPU
// time), by statement kind, and the resident memory (after every 1000 shots
// and at its peak).

#include <sys/resource.h>

#include <QCoreApplication>
#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../tests/sdk/RecordingLogManager.h"
#include "ProcessMemory.h"
#include "TimedDatabase.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositorySetter.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/AppFramework.h"
#include "appfw/Unknown.h"
#include "appfw/db/IDatabase.h"
#include "appfw/logging/ISetLogManager.h"
#include "comptr.h"

using namespace Trellick::Model;

namespace {

using Clock = std::chrono::steady_clock;

// A log manager whose logger only notices the end of each walk of the shot
// list and shows failures, keeping only the first failure's text.
class WalkWatcher : public RecordingLogManager
{
public:
    int FinishedWalks() const { return m_finished.load(); }
    int Failures() const { return m_failures.load(); }
    std::string FirstFailure()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_firstFailure;
    }

    HRESULT Write(appfw::logging::LogLevel level, const char* message, const char*,
                  const appfw::logging::DateTime*) override
    {
        if (std::string(message) == "Finish update shot list.")
            ++m_finished;
        if (level >= appfw::logging::LogLevel::ERROR)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_firstFailure.empty())
                    m_firstFailure = message;
            }
            ++m_failures;
            std::fprintf(stderr, "%s\n", message);
        }
        return S_OK;
    }

private:
    std::atomic<int> m_finished{0};
    std::atomic<int> m_failures{0};
    std::mutex m_mutex;
    std::string m_firstFailure;
};

long long Count(appfw::db::IDatabase* pDatabase, const char* table)
{
    ComPtr<appfw::db::IQueryResult> result;
    long long value = -1;
    if (pDatabase->ExecuteQuery((std::string("SELECT COUNT(*) FROM ") + table).c_str(), &result) == S_OK &&
        result->First() == S_OK)
        result->GetValue(0, &value);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
    {
        std::fprintf(stderr, "usage: %s BASE_URL USER PASSWORD WORK_DIR [WALKS]\n", argv[0]);
        return 2;
    }
    const int walks = argc == 6 ? std::max(1, std::atoi(argv[5])) : 1;
    QCoreApplication application(argc, argv);
    const std::string workDir = argv[4];

    ComPtr<appfw::db::IDatabase> pSqlite;
    ComPtr<Repository::IProxyRepository> pRepository;
    ComPtr<Service::IProxyDownloadManager> pManager;
    if (FAILED(AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                           reinterpret_cast<void**>(&pSqlite))) ||
        FAILED(TrellickModel_CreateInstance(Repository::CLSID_ProxyRepository, Repository::IID_IProxyRepository,
                                            reinterpret_cast<void**>(&pRepository))) ||
        FAILED(TrellickModel_CreateInstance(Service::CLSID_ProxyDownloadManager, Service::IID_IProxyDownloadManager,
                                            reinterpret_cast<void**>(&pManager))))
    {
        std::fprintf(stderr, "cannot create the database, the repository or the download manager\n");
        return 1;
    }
    ComPtr<TimedDatabase> pTimed(new TimedDatabase(pSqlite));
    pRepository->SetDatabase(pTimed);
    if (FAILED(pRepository->Open("", (workDir + "/ProxyDB.sqlite").c_str(), "", "")))
    {
        std::fprintf(stderr, "cannot open the database in %s\n", workDir.c_str());
        return 1;
    }

    ComPtr<WalkWatcher> pWatcher(new WalkWatcher());
    ComPtr<appfw::logging::ISetLogManager> pSetLog;
    ComPtr<Repository::IRepositorySetter> pSetRepository;
    pManager->QueryInterface(appfw::logging::IID_ISetLogManager, reinterpret_cast<void**>(&pSetLog));
    pManager->QueryInterface(Repository::IID_IRepositorySetter, reinterpret_cast<void**>(&pSetRepository));
    pSetLog->SetLogManager(pWatcher);
    pSetRepository->SetRepository(pRepository);
    pManager->SetCredential({argv[2], argv[3]});
    Service::ProxyDownloadSettings settings;
    settings.url = argv[1];
    settings.downloadDirectory = workDir + "/download";
    settings.temporaryDirectory = workDir + "/work";
    settings.updateIntervalSec = walks == 1 ? 24 * 3600 : 1;
    settings.fileNameRule = 1;
    settings.parallelDownloads = 1;
    if (FAILED(pManager->SetDownloadSettings(settings)))
    {
        std::fprintf(stderr, "settings refused\n");
        return 1;
    }

    const auto start = Clock::now();
    if (FAILED(pManager->Start()))
    {
        std::fprintf(stderr, "cannot start the download manager\n");
        return 1;
    }
    long long nextMark = 1000;
    auto walkStart = start;
    std::map<std::string, TimedDatabase::Totals> before;
    for (int walk = 1; walk <= walks; ++walk)
    {
        while (pWatcher->FinishedWalks() < walk)
        {
            // A walk that fails is not tried again before the next interval
            // (a day for one walk): the figures would never come.
            if (pWatcher->Failures() > 0)
            {
                std::fprintf(stderr, "registration-bench: walk %d failed: %s\n", walk,
                             pWatcher->FirstFailure().c_str());
                pManager->Stop(-1);
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long long shots = Count(pSqlite, "Shot"); // not timed: the bench's own reads
            for (; walk == 1 && shots >= nextMark; nextMark += 1000)
            {
                std::printf("shots=%lld seconds=%.1f rssMB=%.1f\n", nextMark,
                            std::chrono::duration<double>(Clock::now() - start).count(),
                            ProcessMemory::ResidentKB() / 1024.0);
                std::fflush(stdout);
            }
        }
        const auto now = Clock::now();
        const std::map<std::string, TimedDatabase::Totals> totals = pTimed->ByKind();
        double databaseSeconds = 0.0;
        double databaseCpuSeconds = 0.0;
        for (const auto& kind : totals)
        {
            const TimedDatabase::Totals& earlier = before[kind.first];
            const double seconds = kind.second.seconds - earlier.seconds;
            const double cpuSeconds = kind.second.cpuSeconds - earlier.cpuSeconds;
            databaseSeconds += seconds;
            databaseCpuSeconds += cpuSeconds;
            std::printf("walk=%d database %-8s calls=%lld seconds=%.2f cpuSeconds=%.2f\n", walk, kind.first.c_str(),
                        kind.second.calls - earlier.calls, seconds, cpuSeconds);
        }
        std::printf("walk=%d shots=%lld clips=%lld metadata=%lld wallSeconds=%.1f databaseSeconds=%.2f "
                    "databaseCpuSeconds=%.2f rssMB=%.1f\n",
                    walk, Count(pSqlite, "Shot"), Count(pSqlite, "Clip"), Count(pSqlite, "Metadata"),
                    std::chrono::duration<double>(now - walkStart).count(), databaseSeconds, databaseCpuSeconds,
                    ProcessMemory::ResidentKB() / 1024.0);
        std::fflush(stdout);
        before = totals;
        walkStart = now;
    }
    pManager->Stop(-1);
    std::printf("peakRssMB=%.1f failures=%d\n", ProcessMemory::PeakResidentKB() / 1024.0, pWatcher->Failures());
    return pWatcher->Failures() == 0 ? 0 : 1;
}
