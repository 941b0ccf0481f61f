// Downloads one shot of the cloud service with the download manager and
// reports its events on the standard output, one line each:
//   status <shot number> <download status>
//   error 0x<code>
// It ends when the shot is downloaded (exit code 0) or canceled (2), or after
// a minute (1). The model tests run it as a child process that they kill in
// the middle of a download, or whose files they limit in size.
//
//   download-child DATABASE DOWNLOAD_DIR URL USER PASSWORD SHOT [MAX_FILE_BYTES]

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositorySetter.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/AppFramework.h"
#include "appfw/db/IDatabase.h"
#include "comptr.h"

using namespace Trellick::Model;

namespace {

class Listener : public Service::IProxyDownloadEventListener
{
public:
    void OnShotDownloadStatusChanged(long long, int shotNumber, Service::DownloadStatus status, bool) override
    {
        std::printf("status %d %d\n", shotNumber, static_cast<int>(status));
        std::fflush(stdout);
        if (status == Service::DownloadStatus::Downloaded || status == Service::DownloadStatus::Canceled)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_end = status;
            m_ended = true;
            m_changed.notify_all();
        }
    }
    void OnShotDownloadProgressUpdated(long long, int, const Service::ProxyDownloadProgress&) override {}
    void OnDownloadError(int hr) override
    {
        std::printf("error 0x%08X\n", static_cast<unsigned>(hr));
        std::fflush(stdout);
    }

    // The status the shot ended in; Unknown when it did not end in time.
    Service::DownloadStatus Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_ended; });
        return m_ended ? m_end : Service::DownloadStatus::Unknown;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    Service::DownloadStatus m_end = Service::DownloadStatus::Unknown;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 7)
    {
        std::fprintf(stderr, "usage: download-child DATABASE DOWNLOAD_DIR URL USER PASSWORD SHOT [MAX_FILE_BYTES]\n");
        return 64;
    }
    if (argc > 7)
    {
        // Files may grow to this size: a write beyond it fails as on a full disk.
        const rlim_t limit = std::strtoull(argv[7], nullptr, 10);
        const rlimit fileSize = {limit, limit};
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 65;
    }
    QCoreApplication application(argc, argv);

    ComPtr<appfw::db::IDatabase> database;
    ComPtr<Repository::IProxyRepository> repository;
    if (FAILED(AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                           reinterpret_cast<void**>(&database))) ||
        FAILED(TrellickModel_CreateInstance(Repository::CLSID_ProxyRepository, Repository::IID_IProxyRepository,
                                            reinterpret_cast<void**>(&repository))))
        return 66;
    repository->SetDatabase(database);
    if (FAILED(repository->Open("", argv[1], "", "")))
        return 67;

    ComPtr<Service::IProxyDownloadManager> manager;
    if (FAILED(TrellickModel_CreateInstance(Service::CLSID_ProxyDownloadManager, Service::IID_IProxyDownloadManager,
                                            reinterpret_cast<void**>(&manager))))
        return 68;
    ComPtr<Repository::IRepositorySetter> setter;
    manager->QueryInterface(Repository::IID_IRepositorySetter, reinterpret_cast<void**>(&setter));
    Listener listener;
    Service::ProxyDownloadSettings settings;
    settings.url = argv[3];
    settings.downloadDirectory = argv[2];
    // Beside the database, as the program keeps it in its data directory.
    settings.resumeDirectory = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteDir().filePath("resume").toStdString();
    settings.updateIntervalSec = 1;
    settings.fileNameRule = 1;
    settings.parallelDownloads = 2;
    if (!setter || FAILED(setter->SetRepository(repository)) ||
        FAILED(manager->SetCredential({argv[4], argv[5]})) || FAILED(manager->SetDownloadSettings(settings)) ||
        FAILED(manager->SetDownloadEventListener(&listener)) || FAILED(manager->Start()))
        return 69;
    if (FAILED(manager->DownloadShot(std::atoi(argv[6]), true, true)))
        return 70;

    const Service::DownloadStatus end = listener.Wait();
    manager->Stop(-1);
    return end == Service::DownloadStatus::Downloaded ? 0 : end == Service::DownloadStatus::Canceled ? 2 : 1;
}
