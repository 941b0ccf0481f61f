#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Service/Base/AsyncTaskBase.h"
#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "Trellick/Model/Service/ProxyDownloadSettings.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/NetworkSettings.h"
#include "comptr.h"

namespace Trellick::SDK {
struct IClipElement;
}

namespace Trellick::Model::Service {

// Worker task of the download manager: downloads every file of one clip per
// run into the download folder tree, reads the clip's metadata document into
// the Clip and Shot rows and records the outcome. The run's result
// (AsyncTaskBase::GetResult) is S_OK when the clip is complete, S_FALSE when
// it was canceled, else a failure code. Every run that marked the clip
// Downloading leaves it Downloaded, or None again so that it is retried.
//
// The requests for the clip's file list and the traffic report go through the
// manager's web service; the file transfers go through a web service of the
// task's own, whose HTTP client is used by this task alone, so that any number
// of parallel downloads never wait behind the connection limit of one client.
// The task's stop ends them all at once.
class ProxyClipDownloader : public AsyncTaskBase
{
public:
    // Transfer state of the clip's video file.
    struct DownloadProgress
    {
        // 0 to 1: the video file's share x 0.99 while it downloads, 1.0 once the clip is complete.
        float progress = 0.0f;
        long long totalBytes = 0;
        long long receivedBytes = 0;
        long long writtenBytes = 0;
        long long bytesPerSecond = 0; // -1: unknown
        int remainSeconds = 0;        // -1: unknown
    };

    // What the manager reads of a running or finished task, taken as one
    // consistent copy. The ids and numbers are -1 until known.
    struct State
    {
        long long shotId = 0;
        long long clipId = 0;
        int shotNumber = 0;
        int clipNumber = 0;
        DownloadProgress downloadProgress;
    };

    // One file of the clip.
    struct DownloadFileInfo
    {
        // 1 clip-metadata document, 2 icon, 3 proxy side file, 4 proxy video, 5 AV clip video.
        int type = 0;
        // The source address as the service gives it.
        std::string url;
        // Relative to the download directory, then the full path just before the transfer.
        std::string filePath;
    };

    // settings: the manager's, copied now. repository: read at the start of
    // each run. webService: the manager's, taken now with a reference.
    // account: of the web service of the task's own for the transfers (none
    // without a user: the manager's carries them). A null name gives
    // "ProxyClipDownloader".
    ProxyClipDownloader(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                        const ZephrantWebServiceHolder& webService, const Trellick::SDK::NetworkSettings& account,
                        const char* name);
    ~ProxyClipDownloader() override;

    // The next run's request, written by the manager while the task does not run.
    void SetRequest(long long clipId, const std::string& uploadDate, bool resume);
    long long GetRequestedClipId() const { return m_requestedClipId; }
    // Carried for the manager: the request's upload date text and resume flag.
    const std::string& GetUploadDate() const { return m_uploadDate; }
    bool GetResume() const { return m_resume; }

    // The identity and progress of the current or last run; any thread.
    State GetState() const;

    // The steps of a run, on the task's thread.
    HRESULT DownloadClip(long long clipId);
    // Creates the clip folder tree below root; clipFolder receives the clip
    // folder relative to root. A shot directory that would leave root is refused.
    HRESULT CreateDownloadDirectory(const std::string& root, const std::string& shotDirectory,
                                    std::string& clipFolder);
    // The clip's files with paths relative to the download directory; S_FALSE
    // when asked to stop. After three failed tries: MODEL_E_NOT_FOUND, with
    // the shot suspended, when the service answered each time that it no
    // longer has the clip; the network's code when nothing answered; else
    // E_FAIL, the clip's own failure.
    HRESULT GetDownloadFiles(const std::string& clipFolder, int clipNumber,
                             Trellick::Model::Repository::IProxyClipData* pClip, const std::string& format,
                             std::vector<DownloadFileInfo>& files);
    // S_OK when the whole file is written, S_FALSE when the transfer ended
    // short, else a failure code.
    HRESULT DownloadFile(Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file);
    // The configured file name of the clip (without folder and extension).
    HRESULT GetDownloadFileName(Trellick::Model::Repository::IProxyClipData* pClip, std::string& name);
    // The network code 0xA0050001..0xA0050023 that an error text names, else E_FAIL.
    static HRESULT ExtractNetworkHResult(std::string text);
    // The clip's place in the shot from its metadata document.
    void UpdateClipData(Trellick::Model::Repository::IProxyClipData* pClip, Trellick::SDK::IClipElement* pElement);
    // The shot's description from its top clip's metadata document.
    void UpdateShotData(Trellick::Model::Repository::IProxyShotData* pShot, Trellick::SDK::IClipElement* pElement);

protected:
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;

    // Free bytes of the volume that holds the file at path (the disk-space
    // check of a transfer); tests put their own figure in.
    virtual long long GetFreeDiskBytes(const std::string& path);

    // Writers of the state that GetState copies; task thread only.
    void SetIdentity(long long shotId, int shotNumber, long long clipId, int clipNumber);
    void SetDownloadProgress(const DownloadProgress& progress);

private:
    // How a file transfer ended (ProxyClipDownloaderTransfer.cpp).
    struct TransferOutcome
    {
        HRESULT result = S_OK;
        // The service refused the asked start position (416).
        bool rangeRefused = false;
        // The downloader took an answer for the whole file that was not.
        bool endedShort = false;
    };

    // Run steps (ProxyClipDownloader.cpp).
    // The checks before a clip is downloaded; proceed tells whether the clip
    // was marked Downloading, else the result ends the run.
    HRESULT CheckAndMarkClip(Trellick::Model::Repository::IProxyClipData* pClip,
                             Trellick::Model::Repository::IProxyShotData* pShot, bool& proceed);
    HRESULT PrepareFiles(Trellick::Model::Repository::IProxyClipData* pClip,
                         Trellick::Model::Repository::IProxyShotData* pShot, std::vector<DownloadFileInfo>& files);
    HRESULT DownloadFiles(Trellick::Model::Repository::IProxyClipData* pClip,
                          Trellick::Model::Repository::IProxyShotData* pShot,
                          const std::vector<DownloadFileInfo>& files, bool& shotDescribed);
    // (ProxyClipDownloaderFiles.cpp)
    // Gives the clip's files a name of their own when another clip row owns
    // the video path already, and records the video path as the clip's.
    HRESULT ClaimVideoPath(Trellick::Model::Repository::IProxyClipData* pClip, std::vector<DownloadFileInfo>& files);
    // Clean-up after a failure or cancel: the clip goes back to None, its files
    // other than the video are removed.
    void CleanUp(HRESULT result, Trellick::Model::Repository::IProxyClipData* pClip,
                 const std::vector<DownloadFileInfo>& files);
    void WriteFinalRows(Trellick::Model::Repository::IProxyClipData* pClip,
                        Trellick::Model::Repository::IProxyShotData* pShot, bool shotDescribed);
    void SendTrafficReport(const std::vector<DownloadFileInfo>& files);

    // File transfer (ProxyClipDownloaderTransfer.cpp).
    long long GetResumePosition(Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file);
    TransferOutcome TransferFile(Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file,
                                 long long startPosition);
    // Video files: the version of the bytes on disk from the resume record
    // when they are resumed; none, and no record, when the file starts anew.
    // m_videoValidator is cleared for each file before its first transfer.
    void PrepareResumeRecord(Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file,
                             long long startPosition);
    HRESULT PollTransfer(Trellick::SDK::IFileDownloader* pDownloader,
                         Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file,
                         TransferOutcome& outcome);
    HRESULT FailedTransferResult(Trellick::SDK::IFileDownloader* pDownloader,
                                 Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file,
                                 TransferOutcome& outcome);
    // The progress record and the Clip row's sizes from the transfer's progress.
    void UpdateProgress(Trellick::SDK::IFileDownloader* pDownloader,
                        Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file);
    // Records which version of the service's file the video's bytes on disk
    // belong to, as the transfer names it now; before the Clip row counts them.
    void KeepResumeRecord(Trellick::SDK::IFileDownloader* pDownloader,
                          Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file);
    void RecordCompleteOnDisk(Trellick::Model::Repository::IProxyClipData* pClip, const DownloadFileInfo& file);
    void SuspendShot(long long shotId);
    void StartMemoryProbe(Trellick::SDK::IFileDownloader* pDownloader);
    void StopMemoryProbe();
    // The web service whose client carries this task's file transfers.
    Trellick::SDK::IWebService* TransferService() const;
    // Types 4 and 5: the clip's video, the only files resumed and kept.
    static bool IsVideoFile(int type) { return type == 4 || type == 5; }
    // The size of the regular file at path, -1 when there is none.
    static long long GetFileSize(const std::string& path);
    static bool IsDirectory(const std::string& path);

    const ProxyDownloadSettings m_settings;
    const ProxyRepositoryHolder& m_repository;
    Trellick::SDK::IWebService* m_pWebService = nullptr;
    Trellick::SDK::IWebService* m_pTransferService = nullptr;
    appfw::logging::ILogManager* m_pLogManager = nullptr;
    long long m_requestedClipId = 0;
    std::string m_uploadDate;
    bool m_resume = false;

    // Taken at the start of each run; task thread only.
    ComPtr<Trellick::Model::Repository::IProxyRepository> m_pRepository;
    // The validator in the resume record of the video being transferred
    // (empty: none); task thread only.
    std::string m_videoValidator;

    mutable std::mutex m_stateMutex; // guards m_state only
    State m_state;

    std::atomic<bool> m_stopMemoryProbe{false};
    std::mutex m_memoryProbeMutex; // pairs with m_memoryProbeSignal
    std::condition_variable m_memoryProbeSignal;
    std::thread m_memoryProbeThread;
};

} // namespace Trellick::Model::Service
