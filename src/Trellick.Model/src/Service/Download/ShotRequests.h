#pragma once

#include <mutex>

#include "Service/Base/ProxyRepositoryHolder.h"
#include "Service/Download/ClipRetryPauses.h"
#include "Service/Download/DownloadEvents.h"
#include "Service/Download/DownloadQueues.h"
#include "Service/Download/ForcedRequests.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// The requests of shots: a shot with a row is marked requested and queued, a
// shot without one waits for its registration. Made on any thread: the
// callers of the service, its start (the shots left unfinished) and the shot
// monitor thread (waiting shots found, the automatic range); of what it is
// given, the queues, the forced requests and the retry pauses lock
// themselves, and no lock is held while an event is sent.
class ShotRequests
{
public:
    // shotRows is held while a request writes its shot's rows, and by the
    // completion from its last look at them to its write.
    ShotRequests(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                 DownloadQueues& queues, DownloadEvents& events, ForcedRequests& forcedRequests,
                 ClipRetryPauses& clipRetries, std::mutex& shotRows, appfw::logging::LoggerHelper& log);

    // A request of the shot by its number, as DownloadShot answers it.
    HRESULT RequestShot(int shotNumber, bool resume, bool priority);
    // Marks the shot requested and queues it. A resuming request of a shot
    // that is not suspended and is requested, downloading, downloaded or in
    // error changes nothing (S_FALSE), but for a shot requested or downloading
    // whose failed clips wait out their pause: the request ends those pauses
    // and asks for the shot's clips again at once (S_OK).
    HRESULT AddShotDownloadRequest(Repository::IProxyShotData* pShot, bool resume, bool priority);
    HRESULT AddShotDownloadRequest(long long shotId, bool resume, bool priority);

private:
    // A forced request's reset of the shot's clips; failures are passed over.
    void ResetClipRows(long long shotId);

    const ProxyDownloadSettings& m_settings;
    const ProxyRepositoryHolder& m_repository;
    DownloadQueues& m_queues;
    DownloadEvents& m_events;
    ForcedRequests& m_forcedRequests;
    ClipRetryPauses& m_clipRetries;
    std::mutex& m_shotRows;
    appfw::logging::LoggerHelper& m_log;
};

} // namespace Trellick::Model::Service
