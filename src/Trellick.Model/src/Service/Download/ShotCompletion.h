#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Base/ZephrantWebServiceHolder.h"
#include "Service/Download/DownloadEvents.h"
#include "Service/Download/DownloadRun.h"
#include "Trellick/Model/Service/IProxyDownloadManager.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick::Model::Service {

// The end of a shot's download: its completion once all its clips are on
// disk, the Downloaded events an earlier run left unsent, and the statuses
// of the shots left unfinished when the run ends. All of it runs on the
// service thread.
class ShotCompletion
{
public:
    // shotRows is held by a request while it writes a shot's rows, and here
    // from the last look at them to the write: a request is either seen by
    // the completion or made after it.
    ShotCompletion(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                   const ZephrantWebServiceHolder& webService, DownloadEvents& events, const DownloadRun& run,
                   std::mutex& shotRows, appfw::logging::LoggerHelper& log);

    // Completes the shot when it is whole: its DownloadShot row, then its
    // status, then (after the event delay) the Downloaded event. S_OK once it
    // is recorded downloaded; S_FALSE when it is not to be completed; a
    // failure (logged).
    HRESULT UpdateShotData(long long shotId, std::string uploadDate, bool resume);
    void SendNotedDownloadedEvents();
    HRESULT UpdateImcompleteShotStatus();

    // The upload date of a shot for its DownloadShot row: the clip file's date
    // for a one-clip shot, the shot entry's for more; "" when unknown.
    std::string FindUploadDate(Trellick::Model::Repository::IProxyShotData* pShot,
                               Trellick::Model::Repository::IRepositoryDataList* pClips);

    // The pause between a shot's completion and its Downloaded event; the
    // dispatch waits with it.
    void SetDownloadedEventDelay(std::chrono::milliseconds delay) { m_downloadedEventDelay = delay; }

private:
    // Reads a shot's Shot and Clip rows: S_OK when every clip is downloaded
    // and the shot, published and not suspended, is not yet marked
    // downloaded; S_FALSE when it is not to be completed; a failure (logged).
    HRESULT ReadCompleteShot(long long shotId, ComPtr<Trellick::Model::Repository::IProxyShotData>& shot,
                             ComPtr<Trellick::Model::Repository::IRepositoryDataList>& clips);
    // Creates or rewrites the shot's DownloadShot row from its Shot row, as
    // a shot not yet combined nor transcoded; a failure is logged.
    HRESULT WriteDownloadShotRow(Trellick::Model::Repository::IProxyShotData* pShot, const std::string& uploadDate);

    const ProxyDownloadSettings& m_settings;
    const ProxyRepositoryHolder& m_repository;
    const ZephrantWebServiceHolder& m_webService;
    DownloadEvents& m_events;
    const DownloadRun& m_run;
    std::mutex& m_shotRows;
    appfw::logging::LoggerHelper& m_log;
    std::chrono::milliseconds m_downloadedEventDelay{1000};
};

} // namespace Trellick::Model::Service
