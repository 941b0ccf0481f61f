#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Service/Download/ClipFile.h"
#include "Service/Download/ClipTask.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Service/ProxyDownloadSettings.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/logging/ILogManager.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// The transfer of one file of a clip with the cloud client's file downloader:
// the resume position, the poll with its checks, and the end judged by the
// bytes on disk. The video's progress goes to the task, which also stops the
// transfer. One clip's run at a time, on the task's thread.
class ClipFileTransfer
{
public:
    // pService carries the transfers; pLogManager (may be null) is given to
    // each file downloader. Everything given outlives the transfer.
    ClipFileTransfer(const ProxyDownloadSettings& settings, Trellick::Model::Repository::IProxyRepository* pRepository,
                     Trellick::SDK::IWebService* pService, appfw::logging::ILogManager* pLogManager, ClipTask& task,
                     appfw::logging::LoggerHelper& log);

    ClipFileTransfer(const ClipFileTransfer&) = delete;
    ClipFileTransfer& operator=(const ClipFileTransfer&) = delete;

    // S_OK when the whole file (its full path) is written, S_FALSE when the
    // transfer ended short; a failure of the download folder or the disk as
    // such, else the clip's own failure (MODEL_E_PAGE_IN_PLACE_OF_VIDEO for
    // answers that were pages; never a code of the network: a file's failure
    // is never the service's).
    HRESULT Download(Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file);

    // The network code 0xA0050001..0xA0050023 that an error text names, else E_FAIL.
    static HRESULT ExtractNetworkHResult(std::string text);

private:
    // How a file transfer ended.
    struct TransferOutcome
    {
        HRESULT result = S_OK;
        // The service refused the asked start position (416).
        bool rangeRefused = false;
        // The downloader took an answer for the whole file that was not.
        bool endedShort = false;
    };

    long long GetResumePosition(Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file);
    TransferOutcome TransferFile(Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file,
                                 long long startPosition);
    // Video files: the version of the bytes on disk from the resume record
    // when they are resumed; none, and no record, when the file starts anew.
    // m_videoValidator is cleared for each file before its first transfer.
    void PrepareResumeRecord(Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file,
                             long long startPosition);
    HRESULT PollTransfer(Trellick::SDK::IFileDownloader* pDownloader,
                         Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file,
                         TransferOutcome& outcome);
    HRESULT FailedTransferResult(Trellick::SDK::IFileDownloader* pDownloader,
                                 Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file,
                                 TransferOutcome& outcome);
    // The progress record and the Clip row's sizes from the transfer's progress.
    void UpdateProgress(Trellick::SDK::IFileDownloader* pDownloader,
                        Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file);
    // Records which version of the service's file the video's bytes on disk
    // belong to, as the transfer names it now; before the Clip row counts them.
    void KeepResumeRecord(Trellick::SDK::IFileDownloader* pDownloader,
                          Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file);
    void RecordCompleteOnDisk(Trellick::Model::Repository::IProxyClipData* pClip, const ClipFile& file);
    void StartMemoryProbe(Trellick::SDK::IFileDownloader* pDownloader);
    void StopMemoryProbe();

    const ProxyDownloadSettings& m_settings;
    Trellick::Model::Repository::IProxyRepository* m_pRepository;
    Trellick::SDK::IWebService* m_pService;
    appfw::logging::ILogManager* m_pLogManager;
    ClipTask& m_task;
    appfw::logging::LoggerHelper& m_log;
    // The validator in the resume record of the video being transferred (empty: none).
    std::string m_videoValidator;

    std::atomic<bool> m_stopMemoryProbe{false};
    std::mutex m_memoryProbeMutex; // pairs with m_memoryProbeSignal
    std::condition_variable m_memoryProbeSignal;
    std::thread m_memoryProbeThread;
};

} // namespace Trellick::Model::Service
