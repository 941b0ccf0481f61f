// Registration benchmark of the download manager (not a test; see README.md).
//
//   registration-bench BASE_URL USER PASSWORD WORK_DIR [WALKS]
//
// Starts a download manager of the model library on a new database in
// WORK_DIR against the service at BASE_URL, waits until its first walk of the
// shot list has registered every shot with its metadata and clips (and, with
// WALKS 2, until a second walk over the known shots has ended), and prints the
// wall time and the time spent in database calls of each walk, by statement
// kind, and the resident memory (after every 1000 shots and at its peak).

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

long ResidentKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

long PeakResidentKB()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The database of the repository, timing every call that reaches it.
class TimedDatabase : public Unknown, public appfw::db::IDatabase
{
public:
    explicit TimedDatabase(appfw::db::IDatabase* pInner) : Unknown("TimedDatabase", nullptr), m_inner(pInner) {}

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == appfw::db::IID_IDatabase)
            return GetInterface(static_cast<appfw::db::IDatabase*>(this), ppOut);
        return Unknown::NonDelegatingQueryInterface(iid, ppOut);
    }

    HRESULT GetDatabaseType(appfw::db::DatabaseType* pType) override { return m_inner->GetDatabaseType(pType); }
    HRESULT Open(const char* host, const char* name, const char* user, const char* password) override
    {
        return m_inner->Open(host, name, user, password);
    }
    HRESULT Close() override { return m_inner->Close(); }
    HRESULT ExecuteNonQuery(const char* sql, int* pAffected) override
    {
        return Timed(sql, [&] { return m_inner->ExecuteNonQuery(sql, pAffected); });
    }
    HRESULT ExecuteQuery(const char* sql, appfw::db::IQueryResult** ppResult) override
    {
        return Timed(sql, [&] { return m_inner->ExecuteQuery(sql, ppResult); });
    }
    HRESULT BeginTransaction() override { return Timed("BEGIN", [&] { return m_inner->BeginTransaction(); }); }
    HRESULT CommitTransaction() override { return Timed("COMMIT", [&] { return m_inner->CommitTransaction(); }); }
    HRESULT RollbackTransaction() override
    {
        return Timed("ROLLBACK", [&] { return m_inner->RollbackTransaction(); });
    }
    HRESULT ExecuteNonQueryWithValues(const char* sql, const appfw::db::BoundValue* values, int count,
                                      int* pAffected) override
    {
        return Timed(sql, [&] { return m_inner->ExecuteNonQueryWithValues(sql, values, count, pAffected); });
    }
    HRESULT ExecuteQueryWithValues(const char* sql, const appfw::db::BoundValue* values, int count,
                                   appfw::db::IQueryResult** ppResult) override
    {
        return Timed(sql, [&] { return m_inner->ExecuteQueryWithValues(sql, values, count, ppResult); });
    }

    // Calls and seconds by the statement's first word (SELECT, INSERT, ...).
    struct Totals
    {
        long long calls = 0;
        double seconds = 0.0;
    };
    std::map<std::string, Totals> ByKind()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_totals;
    }

private:
    template <class Call>
    HRESULT Timed(const char* sql, Call call)
    {
        const auto start = Clock::now();
        const HRESULT hr = call();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string text = sql;
        std::lock_guard<std::mutex> lock(m_mutex);
        Totals& totals = m_totals[text.substr(0, text.find(' '))];
        ++totals.calls;
        totals.seconds += seconds;
        return hr;
    }

    ComPtr<appfw::db::IDatabase> m_inner;
    std::mutex m_mutex;
    std::map<std::string, Totals> m_totals;
};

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
                            std::chrono::duration<double>(Clock::now() - start).count(), ResidentKB() / 1024.0);
                std::fflush(stdout);
            }
        }
        const auto now = Clock::now();
        const std::map<std::string, TimedDatabase::Totals> totals = pTimed->ByKind();
        double databaseSeconds = 0.0;
        for (const auto& kind : totals)
        {
            const TimedDatabase::Totals& earlier = before[kind.first];
            const double seconds = kind.second.seconds - earlier.seconds;
            databaseSeconds += seconds;
            std::printf("walk=%d database %-8s calls=%lld seconds=%.2f\n", walk, kind.first.c_str(),
                        kind.second.calls - earlier.calls, seconds);
        }
        std::printf("walk=%d shots=%lld clips=%lld metadata=%lld wallSeconds=%.1f databaseSeconds=%.2f rssMB=%.1f\n",
                    walk, Count(pSqlite, "Shot"), Count(pSqlite, "Clip"), Count(pSqlite, "Metadata"),
                    std::chrono::duration<double>(now - walkStart).count(), databaseSeconds, ResidentKB() / 1024.0);
        std::fflush(stdout);
        before = totals;
        walkStart = now;
    }
    pManager->Stop(-1);
    std::printf("peakRssMB=%.1f failures=%d\n", PeakResidentKB() / 1024.0, pWatcher->Failures());
    return pWatcher->Failures() == 0 ? 0 : 1;
}
