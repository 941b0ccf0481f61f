#pragma once

#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Download/ClipDownloaderPool.h"
#include "Service/Download/ClipRetryPauses.h"
#include "Service/Download/DownloadEvents.h"
#include "Service/Download/DownloadQueues.h"
#include "Service/Download/DownloadRun.h"
#include "Service/Download/FolderPause.h"
#include "Service/Download/ForcedRequests.h"
#include "Service/Download/ShotCompletion.h"
#include "Service/Download/ShotProgress.h"
#include "Service/ClipCheck/ClipPutBacks.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// The service thread's work: the pool of clip downloaders, the expansion of
// shot requests into clip requests, the progress of the shots being
// downloaded and the results of finished clip downloads. It runs on the
// service thread alone; of what it is given, the queues, the forced requests
// and the retry pauses lock themselves (requests add to them on other
// threads), and the completion runs on the service thread too.
class ClipDispatch
{
public:
    using ProgressMap = std::map<long long, std::tuple<int, ShotProgress::ClipMap>>;

    ClipDispatch(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                 DownloadQueues& queues, DownloadEvents& events, DownloadRun& run, ShotCompletion& completion,
                 ForcedRequests& forcedRequests, ClipRetryPauses& clipRetries, ClipPutBacks& putBacks,
                 appfw::logging::LoggerHelper& log);

    // One run: the pool of the downloaders given, cycles until the stop, the
    // clips still downloading told to stop (so that they end side by side),
    // and once the monitor has ended their results and the pool gone.
    void BeginRun(std::vector<std::unique_ptr<ProxyClipDownloader>> downloaders);
    void RunCycle();
    void StopClips();
    void EndRun();

    HRESULT RequestShotDownload(long long shotId, bool resume, bool priority);
    HRESULT StartDownloadClip(ProxyClipDownloader* pDownloader, long long shotId, long long clipId, bool resume);
    void NotifyDownloadProgress(const std::list<ProxyClipDownloader*>& downloaders);
    // Acts on the result of a clip download that has finished, in a cycle or
    // when the service thread stops.
    void HandleClipResult(ProxyClipDownloader& downloader, const ClipDownloadRequest& request, bool atStop);

private:
    void CheckWaitingForClips();
    // Once a check interval the paused folder is looked at again; when it
    // takes files the shots whose clips failed on it are requested again.
    void CheckFolderPause();
    void ExpandShotRequests();
    void StartClipRequests();
    void CollectFinishedClips();
    // The clip counts as done in its shot's progress, whatever the downloader
    // last reported before it ended.
    void CountClipDone(long long shotId, long long clipId);
    // The shot's progress event, with the speed of the clips that still
    // transfer; none once the shot is complete.
    void SendShotProgress(long long shotId);
    void WaitForNextCycle();
    // Asks for the shot's clips that are not on disk again once the failed
    // clip's pause is over.
    void RetryLater(long long shotId, long long clipId);
    // A clip whose bytes showed, when its download ended, that they are not
    // the service's file is put back: it waits its pause, longer with each
    // put-back in a row, and after ClipPutBacks::kHoldAfter its shot is held
    // with a box that names what the bytes showed.
    void PutBack(long long shotId, long long clipId, const ClipDownloadState& state);
    // Clips of the shot that a failed combine put back wait their pause
    // before they are fetched: true when one does, and the shot waits too.
    bool WaitAfterPutBack(long long shotId, const std::vector<ComPtr<Repository::IProxyClipData>>& rows);
    // The shot's completion; the shot's progress ends when it is complete.
    HRESULT CompleteShot(long long shotId, const std::string& uploadDate, bool resume);

    const ProxyDownloadSettings& m_settings;
    const ProxyRepositoryHolder& m_repository;
    DownloadQueues& m_queues;
    DownloadEvents& m_events;
    DownloadRun& m_run;
    ShotCompletion& m_completion;
    ForcedRequests& m_forcedRequests;
    // Failed clips wait here before their shot is asked for again.
    ClipRetryPauses& m_clipRetries;
    // Clips put back, shared with the media services.
    ClipPutBacks& m_putBacks;
    appfw::logging::LoggerHelper& m_log;

    ClipDownloaderPool m_pool;
    // Finished when the stop came: handled once the monitor has ended.
    std::vector<ProxyClipDownloader*> m_finishedAtStop;
    ProgressMap m_progress;
    FolderPause m_folderPause;
    // Time of the last look at the waiting-for-clips queue.
    std::chrono::steady_clock::time_point m_lastClipsCheck;
};

} // namespace Trellick::Model::Service
