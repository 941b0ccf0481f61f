#pragma once

#include <atomic>

#include "Trellick/Model/Service/DownloadStatus.h"
#include "Trellick/Model/Service/IProxyDownloadEventListener.h"
#include "Trellick/Model/Service/ProxyDownloadSettings.h"
#include "appfw/ComTypes.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// The download service's events to its one listener, each with its log line.
// Sent from the service's threads and from its callers' without a lock of the
// service held: the listener may block until the window has run it.
class DownloadEvents
{
public:
    DownloadEvents(const ProxyDownloadSettings& settings, appfw::logging::LoggerHelper& log);

    // Only while the service is stopped; null sends nothing.
    void SetListener(IProxyDownloadEventListener* pListener) { m_pListener = pListener; }
    // A run begins: its first failure of the network is told again.
    void BeginRun() { m_networkFailureTold = false; }

    void NotifyDownloadStatus(long long shotId, int shotNumber, DownloadStatus status, bool resume);
    void NotifyDownloadProgress(long long shotId, int shotNumber, const ProxyDownloadProgress& progress);
    // A failure the user must see. The network's is told once a run: the
    // window shows one box for it and stops the downloads; the failures of
    // the network that follow, of the feeds or of the files, are only logged.
    void NotifyDownloadError(HRESULT hr);
    // A clip of the shot failed with result: a result that names a cause the
    // user can read (IsShotReason) goes to the shot's row; the others are
    // the clip's own, and it waits its pause without a word.
    void NotifyClipFailure(long long shotId, int shotNumber, HRESULT result);
    static bool IsShotReason(HRESULT result);

    static const char* ToDownloadStatusString(DownloadStatus status);

private:
    const ProxyDownloadSettings& m_settings;
    appfw::logging::LoggerHelper& m_log;
    IProxyDownloadEventListener* m_pListener = nullptr;
    std::atomic<bool> m_networkFailureTold{false};
};

} // namespace Trellick::Model::Service
