#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Service/Base/AsyncTaskBase.h"
#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Service/Download/ClipDownloadState.h"
#include "Service/Download/ClipFile.h"
#include "Service/Download/ClipTask.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "Trellick/Model/Service/ProxyDownloadSettings.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/NetworkSettings.h"
#include "comptr.h"

namespace Trellick::Model::Service {

// Worker task of the download manager: downloads every file of one clip per
// run into the download folder tree, reads the clip's metadata document into
// the Clip and Shot rows, judges the video by its bytes and records the outcome. The run's result
// (AsyncTaskBase::GetResult) is S_OK when the clip is complete, S_FALSE when
// it was canceled, else a failure code. Every run that marked the clip
// Downloading leaves it Downloaded, or None again so that it is retried.
//
// The requests for the clip's file list and the traffic report go through the
// manager's web service; the file transfers go through a web service of the
// task's own, whose HTTP client is used by this task alone, so that any number
// of parallel downloads never wait behind the connection limit of one client;
// the account's gate (a refusal, its trial and pause) is the program's, shared
// by every web service set to the account. The task's stop ends them all at once.
class ProxyClipDownloader : public AsyncTaskBase, private ClipTask
{
public:
    using DownloadProgress = ClipDownloadProgress;
    using State = ClipDownloadState;
    using DownloadFileInfo = ClipFile;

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
    // The configured file name of the clip (without folder and extension).
    HRESULT GetDownloadFileName(Trellick::Model::Repository::IProxyClipData* pClip, std::string& name);

protected:
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;

    // ClipTask, for the parts of a run. The free bytes of the disk-space
    // check of a transfer are the volume's; tests put their own figure in.
    bool IsStopRequested() const override { return AsyncTaskBase::IsStopRequested(); }
    bool Sleep(int ms) override { return AsyncTaskBase::Sleep(ms); }
    long long GetFreeDiskBytes(const std::string& path) override;
    // Writers of the state that GetState copies; task thread only.
    void SetDownloadProgress(const DownloadProgress& progress) override;
    void SetIdentity(long long shotId, int shotNumber, long long clipId, int clipNumber);
    void SetVideoVerdict(ClipBytes::Verdict verdict);

private:
    // Run steps; its parts are ClipFileList, ClipFileTransfer and ClipDocument.
    // The checks before a clip is downloaded; proceed tells whether the clip
    // was marked Downloading, else the result ends the run.
    HRESULT CheckAndMarkClip(Trellick::Model::Repository::IProxyClipData* pClip,
                             Trellick::Model::Repository::IProxyShotData* pShot, bool& proceed);
    HRESULT PrepareFiles(Trellick::Model::Repository::IProxyClipData* pClip,
                         Trellick::Model::Repository::IProxyShotData* pShot, std::vector<DownloadFileInfo>& files);
    HRESULT DownloadFiles(Trellick::Model::Repository::IProxyClipData* pClip,
                          Trellick::Model::Repository::IProxyShotData* pShot,
                          const std::vector<DownloadFileInfo>& files, bool& shotDescribed);
    // The video as it came: a clip whose bytes show that they are not the
    // service's file (see ClipBytes) is not recorded downloaded. Its file
    // goes, its row counts nothing, and the run ends with
    // MODEL_E_CLIP_NOT_WHOLE: the download service puts it back.
    HRESULT JudgeVideo(Trellick::Model::Repository::IProxyClipData* pClip,
                       const std::vector<DownloadFileInfo>& files);
    // Clean-up after a failure or cancel: the clip goes back to None, its files
    // other than the video are removed.
    void CleanUp(HRESULT result, Trellick::Model::Repository::IProxyClipData* pClip,
                 const std::vector<DownloadFileInfo>& files);
    void WriteFinalRows(Trellick::Model::Repository::IProxyClipData* pClip,
                        Trellick::Model::Repository::IProxyShotData* pShot, bool shotDescribed);
    void SendTrafficReport(const std::vector<DownloadFileInfo>& files);
    // The web service whose client carries this task's file transfers.
    Trellick::SDK::IWebService* TransferService() const;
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

    mutable std::mutex m_stateMutex; // guards m_state only
    State m_state;
};

} // namespace Trellick::Model::Service
