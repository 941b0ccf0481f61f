#pragma once

#include <chrono>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Download/ClipDownloaderPool.h"
#include "Service/Download/ClipRetryPauses.h"
#include "Service/Download/FolderPause.h"
#include "Service/Download/ShotProgress.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

class ProxyDownloadManager;

// The service thread's work: the pool of clip downloaders, the expansion of
// shot requests into clip requests, the progress of the shots being
// downloaded and the results of finished clip downloads. Its state is the
// service thread's alone (the retry pauses excepted, which lock); events and
// completions go through the manager.
class ClipDispatch
{
public:
    using ProgressMap = std::map<long long, std::tuple<int, ShotProgress::ClipMap>>;

    explicit ClipDispatch(ProxyDownloadManager& manager);

    // One run of the service thread: the pool filled, cycles until the stop,
    // the clips still downloading told to stop (so that they end side by
    // side), and once the monitor has ended their results and the pool gone.
    void BeginRun();
    void RunCycle();
    void StopClips();
    void EndRun();

    HRESULT RequestShotDownload(long long shotId, bool resume, bool priority);
    HRESULT StartDownloadClip(ProxyClipDownloader* pDownloader, long long shotId, long long clipId, bool resume);
    void NotifyDownloadProgress(const std::list<ProxyClipDownloader*>& downloaders);
    // Acts on the result of a clip download that has finished, in a cycle or
    // when the service thread stops.
    void HandleClipResult(ProxyClipDownloader& downloader, const ClipDownloadRequest& request, bool atStop);

    ProgressMap& Progress() { return m_progress; }
    // Failed clips wait here before their shot is asked for again; a new
    // request of the shot clears them on the caller's thread.
    ClipRetryPauses& RetryPauses() { return m_clipRetries; }
    void ResetFolderPause() { m_folderPause.Reset(); }

private:
    void CheckWaitingForClips();
    // Once a check interval the paused folder is looked at again; when it
    // takes files the shots whose clips failed on it are requested again.
    void CheckFolderPause();
    void ExpandShotRequests();
    void StartClipRequests();
    void CollectFinishedClips();
    // The shot's progress event, with the speed of the clips that still
    // transfer; none once the shot is complete.
    void SendShotProgress(long long shotId);
    void WaitForNextCycle();
    // Asks for the shot's clips that are not on disk again once the failed
    // clip's pause is over.
    void RetryLater(long long shotId, long long clipId);
    // The shot's completion; the shot's progress ends when it is complete.
    HRESULT CompleteShot(long long shotId, const std::string& uploadDate, bool resume);

    ProxyDownloadManager& m_manager;
    const ProxyDownloadSettings& m_settings;
    const ProxyRepositoryHolder& m_repository;
    appfw::logging::LoggerHelper& m_log;

    ClipDownloaderPool m_pool;
    // Finished when the stop came: handled once the monitor has ended.
    std::vector<ProxyClipDownloader*> m_finishedAtStop;
    ProgressMap m_progress;
    ClipRetryPauses m_clipRetries;
    FolderPause m_folderPause;
    // Time of the last look at the waiting-for-clips queue.
    std::chrono::steady_clock::time_point m_lastClipsCheck;
};

} // namespace Trellick::Model::Service
