#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Service/Download/DownloadEvents.h"
#include "Service/Download/DownloadQueues.h"
#include "Service/Download/DownloadRun.h"
#include "Service/Download/ShotDownloadRequest.h"
#include "Service/Download/ShotEntryRegistrar.h"
#include "Service/Download/ShotRequests.h"

namespace Trellick::Model::Service {

// The shot monitor thread's work: the service's shot list registered in the
// repository, the requests waiting for their shot's registration and the
// automatic download of a date range. It runs on the monitor thread alone;
// the waiting-registration queue that it serves and the requests it makes
// are shared with the callers' threads and lock themselves.
class ShotListSync
{
public:
    ShotListSync(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                 const ZephrantWebServiceHolder& webService, DownloadQueues& queues, DownloadEvents& events,
                 DownloadRun& run, ShotRequests& requests, appfw::logging::LoggerHelper& log);

    // The monitor thread: a walk at the start, once an update interval and
    // while requests wait for their shot; ends soon after the stop.
    void Run();

    // Registers every entry of the shot list: S_OK, S_FALSE once the stop is
    // seen, or the failure that ended the walk (logged).
    HRESULT UpdateShotList();
    // Requests the waiting shots that have rows, looks for the others in the
    // shot list and gives up those missed too long.
    HRESULT ProcessWaitingShotDownload();
    // Registers the requested shots found in the shot list and leaves the
    // others in requests: S_OK when the walk went through.
    HRESULT RegistRequestShots(std::vector<ShotDownloadRequest>& requests);
    // Requests the shots of the automatic range that were never requested.
    HRESULT ProcessAutoDownload();

    ShotEntryRegistrar& Registrar() { return m_registrar; }

    // How long a request for a shot that the service does not list waits for
    // it before it is given up (it is looked for in at least three walks).
    void SetRegistrationWaitLimit(std::chrono::milliseconds limit) { m_registrationWaitLimit = limit; }

private:
    // How the registration of one shot entry ended.
    enum class EntryOutcome
    {
        Registered,     // rows written as far as they could be
        ShotFailed,     // no Shot row: the entry was passed over
        ClipListFailed, // the clip list could not be read (its code in hr)
        ClipFailed,     // a Clip row could not be written (stopAtClipFailure)
        Stopped,        // the stop flag was seen
    };

    // Reads the whole shot list page by page, entry by entry, handing each
    // entry to onEntry: S_OK reads on, another answer ends the walk with it.
    // S_FALSE once the stop flag is seen (no page is begun after it, and a
    // wait for a page that another reader fetches ends); a failed read's code (logged).
    HRESULT WalkShotList(const std::function<HRESULT(Trellick::SDK::IShotEntryElement*)>& onEntry);
    // Registers a shot entry with its metadata, its clips and its published
    // state; number is its shot number as text. hr receives the clip list's
    // failure code.
    EntryOutcome RegisterEntry(Trellick::SDK::IShotEntryElement* pEntry, const std::string& number,
                               bool stopAtClipFailure, HRESULT& hr);
    // Counts a walk of the shot list that did not find the waiting shots and
    // gives up those that have waited too long.
    void CountRegistrationMisses(const std::vector<ShotDownloadRequest>& missing);
    // Takes the request for shotNumber out of the waiting-registration queue.
    void DropWaitingRequest(int shotNumber);
    // A feed that the service does not answer at all, or for which it refuses
    // the account, is the whole service's failure: the error event (told once
    // a run) stops the downloads. A feed's other failures cost only what it read.
    void ReportOutage(HRESULT hr);

    const ProxyDownloadSettings& m_settings;
    const ProxyRepositoryHolder& m_repository;
    const ZephrantWebServiceHolder& m_webService;
    DownloadQueues& m_queues;
    DownloadEvents& m_events;
    DownloadRun& m_run;
    ShotRequests& m_requests;
    appfw::logging::LoggerHelper& m_log;
    ShotEntryRegistrar m_registrar;

    // Waiting shots not found by walks of the shot list: the first miss and
    // the number of misses.
    struct RegistrationMisses
    {
        std::chrono::steady_clock::time_point first;
        int count = 0;
    };
    std::map<int, RegistrationMisses> m_registrationMisses;
    std::chrono::milliseconds m_registrationWaitLimit{60000};
};

} // namespace Trellick::Model::Service
