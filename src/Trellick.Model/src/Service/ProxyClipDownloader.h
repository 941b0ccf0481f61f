#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Service/AsyncTaskBase.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {
struct IClipElement;
}

namespace Trellick::Model::Service {

class ProxyDownloadManager;

// Worker task of the download manager: downloads every file of one clip per
// run into the download folder tree, reads the clip's metadata document into
// the Clip and Shot rows and records the outcome. The run's result
// (AsyncTaskBase::GetResult) is S_OK when the clip is complete, S_FALSE when
// it was canceled, else a failure code.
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

    // Takes a reference to the manager's web service; a null name gives "ProxyClipDownloader".
    ProxyClipDownloader(ProxyDownloadManager& manager, const char* name);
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
    // Creates the clip folder tree below root; clipFolder receives the clip folder relative to root.
    HRESULT CreateDownloadDirectory(const std::string& root, const std::string& shotDirectory,
                                    std::string& clipFolder);
    // The clip's files with paths relative to the download directory; S_FALSE when asked to stop.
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

    // Writers of the state that GetState copies; task thread only.
    void SetIdentity(long long shotId, int shotNumber, long long clipId, int clipNumber);
    void SetDownloadProgress(const DownloadProgress& progress);

private:

    ProxyDownloadManager& m_manager;
    Trellick::SDK::IWebService* m_pWebService = nullptr;
    long long m_requestedClipId = 0;
    std::string m_uploadDate;
    bool m_resume = false;

    mutable std::mutex m_stateMutex; // guards m_state only
    State m_state;

    std::atomic<bool> m_stopMemoryProbe{false};
    std::thread m_memoryProbeThread;
};

} // namespace Trellick::Model::Service
