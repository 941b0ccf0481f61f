#include "Service/Download/ShotListSync.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Service/ClipCheck/ClipChain.h"
#include "Service/Download/DownloadRequests.h"
#include "Service/Download/FailureReason.h"
#include "Service/Download/FeedElements.h"
#include "Service/Download/ProxyDownloadManager.h"
#include "Service/Download/ServiceOutage.h"
#include "Service/Download/ShotEntryVisitor.h"
#include "Service/ClipCheck/ShotSuspension.h"
#include "ThreadName.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "appfw/net/NetworkErrors.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;
using Trellick::SDK::IClipEntryElement;
using Trellick::SDK::IDataElementList;
using Trellick::SDK::IShotEntryElement;

namespace {

constexpr int kMonitorPauseMs = 1000;
// Every this many entries of a walk, waiting requests and the automatic range
// are served, at most once per pause of the monitor: each reads the shot list
// again, and on a page of thousands of entries that would cost more than the walk.
constexpr int kServeEveryEntries = 20;
constexpr auto kServeAtMostEvery = std::chrono::milliseconds(kMonitorPauseMs);
// One shot's clip list that cannot be read (also one that the service no
// longer has) passes that shot over; this many in a row mean that the
// service fails, and the walk ends.
constexpr int kClipListFailuresEndingWalk = 3;
constexpr int kMinimumRegistrationMisses = 3;
// An entry handler's answer that ends a walk of the shot list as a success.
constexpr HRESULT kAllFound = 2;

// The global shot id of a shot entry's clip, as a log line shows it; "" without one.
std::string GlobalShotIdOf(IShotEntryElement* pEntry)
{
    Trellick::SDK::IClipContentElement* pContent = pEntry->GetContent();
    Trellick::SDK::IClipElement* pClip = pContent != nullptr ? pContent->GetClip() : nullptr;
    Trellick::SDK::IRelationElement* pRelation = pClip != nullptr ? pClip->GetRelation() : nullptr;
    return FeedElements::ShownId(pRelation != nullptr ? pRelation->GetGlobalShotID() : nullptr);
}

// What a shot not yet downloaded lacks after its clip list was registered:
// the entry that got no Clip row, the clip that the chain from its top clip
// names but no row has, or the top clip that its row does not name; "" when
// nothing. A shot without any Clip row waits for its clips instead.
std::string WhatShotLacks(IProxyRepository* pRepository, IProxyShotData* pShot, const std::string& passedOver)
{
    if (pShot->Status() == ShotStatus::Downloaded)
        return std::string();
    if (!passedOver.empty())
        return passedOver;
    ComPtr<IRepositoryDataList> rows;
    if (pRepository->GetClips(pShot->Id(), &rows) != S_OK || !rows || rows->GetCount() == 0)
        return std::string();
    const std::optional<std::string> missing = ClipChain::Missing(pShot->GlobalClipID(), rows);
    return missing ? FeedElements::ShownLack(*missing) : std::string();
}

} // namespace

ShotListSync::ShotListSync(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                           const ZephrantWebServiceHolder& webService, DownloadQueues& queues,
                           DownloadEvents& events, DownloadRun& run, ShotRequests& requests,
                           appfw::logging::LoggerHelper& log)
    : m_settings(settings), m_repository(repository), m_webService(webService), m_queues(queues), m_events(events),
      m_run(run), m_requests(requests), m_log(log), m_registrar(settings, repository, webService, run, log)
{
}

void ShotListSync::Run()
{
    ThreadName::SetCurrent("DownloadMonitor");
    const auto period = std::chrono::milliseconds(std::max(1, m_settings.updateIntervalSec) * 1000LL);
    auto lastUpdate = std::chrono::steady_clock::now();
    bool firstCycle = true;
    m_registrationMisses.clear();
    if (m_run.IsStopRequested())
        return;

    for (;;)
    {
        if (m_settings.autoDownload && FAILED(ProcessAutoDownload()))
            LOG_WARN(m_log, "Failed to request auto download shot.");

        if (firstCycle || std::chrono::steady_clock::now() - lastUpdate > period ||
            m_queues.waitingRegistration.GetCount() > 0)
        {
            LOG_INFO(m_log, "Start update shot list.");
            const HRESULT hr = UpdateShotList();
            if (FAILED(hr))
            {
                LOG_ERROR(m_log, "[0x%08X] Failed to update shot list.", static_cast<unsigned>(hr));
            }
            else if (hr == S_FALSE)
            {
                LOG_ERROR(m_log, "Failed to update shot list.");
                return;
            }
            else
            {
                LOG_INFO(m_log, "Finish update shot list.");
            }
            ProcessWaitingShotDownload();
            lastUpdate = std::chrono::steady_clock::now();
        }

        // The one-second pause, cut short by a stop.
        firstCycle = false;
        if (m_run.WaitForStop(std::chrono::milliseconds(kMonitorPauseMs)))
            return;
    }
}

HRESULT ShotListSync::WalkShotList(const std::function<HRESULT(IShotEntryElement*)>& onEntry)
{
    HRESULT hr = S_OK;
    ComPtr<Trellick::SDK::IShotFeedReader> pReader = ShotEntryVisitor::ReaderOf(m_webService.Get(), hr);
    if (!pReader)
    {
        LOG_ERROR(m_log, "Failed to get shot list from Zephrant server.(0x%08X)", static_cast<unsigned>(hr));
        return hr;
    }
    // The pages are asked for by number while the service says that one
    // follows; a page that brings no shot this walk has not read (an empty
    // one, or one read before) means that its pages loop back.
    std::set<std::string> seen;
    for (int page = 1;; ++page)
    {
        if (m_run.IsStopRequested())
            return S_FALSE;
        HRESULT ended = S_OK;
        bool news = false;
        // One page at a time and entry by entry: no list of the page's entries is held.
        ShotEntryVisitor visitor([&](IShotEntryElement* pEntry) {
            if (seen.insert(pEntry->GetTitle()).second)
                news = true;
            ended = onEntry(pEntry);
            return ended == S_OK ? S_OK : S_FALSE;
        }, [this] { return m_run.IsStopRequested(); });
        bool hasNext = false;
        ComPtr<appfw::IErrorInfo> pError;
        hr = pReader->ReadShotList(page, 1, nullptr, nullptr, nullptr, nullptr, nullptr, Trellick::SDK::SortItem::None,
                                   Trellick::SDK::SortOrder::None, &visitor, &hasNext, nullptr, &pError);
        if (ended != S_OK)
            return ended;
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to get shot list from Zephrant server.(0x%08X)", static_cast<unsigned>(hr));
            FailureReason::Log(m_log, pError);
            ReportOutage(hr);
            return hr;
        }
        if (m_run.IsStopRequested())
            return S_FALSE;
        if (!hasNext)
            return S_OK;
        if (!news)
        {
            LOG_WARN(m_log, "Shot list page brings nothing new; the pages that it says follow are not read. : Page=%d",
                     page);
            return S_OK;
        }
    }
}

HRESULT ShotListSync::UpdateShotList()
{
    int entriesSeen = 0;
    int clipListFailures = 0;
    // The monitor's cycle has just served them.
    auto lastServed = std::chrono::steady_clock::now();
    return WalkShotList([&](IShotEntryElement* pEntry) {
        if (m_run.IsStopRequested())
            return S_FALSE;
        if (entriesSeen != 0 && entriesSeen % kServeEveryEntries == 0 &&
            std::chrono::steady_clock::now() - lastServed >= kServeAtMostEvery)
        {
            if (m_queues.waitingRegistration.GetCount() > 0)
                ProcessWaitingShotDownload();
            if (m_settings.autoDownload && FAILED(ProcessAutoDownload()))
                LOG_WARN(m_log, "Failed to request auto download shot.");
            lastServed = std::chrono::steady_clock::now();
        }
        ++entriesSeen;

        int number = 0;
        if (!FeedElements::ReadNumber(pEntry->GetTitle(), number))
        {
            // The entry's id and global shot id name the shot its title does not.
            LOG_WARN(m_log, "Shot entry without a shot number is passed over. : Title=%s, Id=%s, GlobalShotID=%s",
                     FeedElements::ShownTitle(pEntry->GetTitle()).c_str(),
                     FeedElements::ShownId(pEntry->GetID()).c_str(), GlobalShotIdOf(pEntry).c_str());
            return S_OK;
        }
        HRESULT hr = S_OK;
        const EntryOutcome outcome = RegisterEntry(pEntry, pEntry->GetTitle(), false, hr);
        if (outcome == EntryOutcome::Stopped)
            return S_FALSE;
        if (outcome == EntryOutcome::Registered)
            clipListFailures = 0;
        else if (outcome == EntryOutcome::ClipListFailed && ++clipListFailures >= kClipListFailuresEndingWalk)
            return hr;
        return S_OK;
    });
}

ShotListSync::EntryOutcome ShotListSync::RegisterEntry(IShotEntryElement* pEntry,
                                                                        const std::string& number,
                                                                        bool stopAtClipFailure, HRESULT& hr)
{
    const char* text = number.c_str();
    const std::string name = RepositoryUtil::MakeProxyShotName(m_settings.url.c_str(), text);
    ComPtr<IProxyShotData> shot;
    hr = m_registrar.RegisterShotEntry(pEntry, name, false, &shot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to register shot entry.(0x%08X) : ShotNumber=%s", static_cast<unsigned>(hr), text);
        hr = S_OK;
        return EntryOutcome::ShotFailed;
    }
    if (hr == S_OK)
        LOG_DEBUG(m_log, "Register shot entry. : Shot=%lld(%s)", shot->Id(), text);

    hr = m_registrar.RegisterMetadata(pEntry, shot->Id(), true, nullptr);
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to register shot metadata.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(hr),
                  shot->Id(), text);
    else if (hr == S_OK)
        LOG_DEBUG(m_log, "Register shot metadata. : Shot=%lld(%s)", shot->Id(), text);

    int shotNumber = 0;
    FeedElements::ReadNumber(text, shotNumber);
    ComPtr<IDataElementList> clips;
    ComPtr<appfw::IErrorInfo> pError;
    DownloadRequests requests(m_webService.Get(), [this] { return m_run.IsStopRequested(); });
    hr = requests.GetClipList(shotNumber, &clips, &pError);
    if (FAILED(hr) && requests.Stopped())
        return EntryOutcome::Stopped;
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get clip entries.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(hr), shot->Id(),
                  text);
        FailureReason::Log(m_log, pError);
        ReportOutage(hr);
        return EntryOutcome::ClipListFailed;
    }
    const int clipCount = clips ? clips->GetElementCount() : 0;
    LOG_DEBUG(m_log, "Shot:%lld(%s) contains %d clips.", shot->Id(), text, clipCount);
    // The first entry of the clip list that got no Clip row, as the log shows it.
    std::string passedOver;
    bool clipFailed = false;
    for (int j = 0; j < clipCount && !clipFailed; ++j)
    {
        if (m_run.IsStopRequested())
            return EntryOutcome::Stopped;
        ComPtr<IClipEntryElement> clipEntry =
            FeedElements::ElementAt<IClipEntryElement>(clips, j, Trellick::SDK::IID_IClipEntryElement);
        if (!clipEntry)
            continue;
        const std::string title = FeedElements::ShownTitle(clipEntry->GetTitle());
        // A clip is known by its number; an entry without one names no clip
        // that could be downloaded.
        int clipNumber = 0;
        if (!FeedElements::ReadNumber(clipEntry->GetTitle(), clipNumber))
        {
            LOG_WARN(m_log, "Clip entry without a clip number is passed over. : Shot=%lld(%s), Title=%s", shot->Id(),
                     text, title.c_str());
            if (passedOver.empty())
                passedOver = "Title=" + title;
            continue;
        }
        ComPtr<IProxyClipData> clip;
        hr = m_registrar.RegisterClipEntry(clipEntry, shot->Id(), j, false, &clip);
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to register clip entry.(0x%08X) : Shot=%lld(%s), ClipNumber=%s",
                      static_cast<unsigned>(hr), shot->Id(), text, title.c_str());
            if (passedOver.empty())
                passedOver = "ClipNumber=" + title;
            clipFailed = stopAtClipFailure;
        }
        else if (hr == S_OK)
        {
            LOG_DEBUG(m_log, "Register clip entry. : Shot=%lld(%s), Clip=%lld(%s)", shot->Id(), text, clip->Id(),
                      title.c_str());
        }
    }
    // A shot that lacks one of its clips is held rather than downloaded and
    // joined without it.
    const std::string lack = WhatShotLacks(m_repository.Get(), shot, passedOver);
    if (!lack.empty() && ShotSuspension::Suspend(m_repository.Get(), shot->Id()))
    {
        LOG_ERROR(m_log, "Shot lacks a clip; it is suspended. : Shot=%lld(%s), GlobalShotID=%s, %s", shot->Id(), text,
                  FeedElements::ShownId(shot->GlobalShotID()).c_str(), lack.c_str());
        m_events.NotifyDownloadStatus(shot->Id(), ProxyDownloadManager::ShotNumberOf(shot), DownloadStatus::Canceled,
                                       true);
    }
    if (clipFailed)
        return EntryOutcome::ClipFailed;

    hr = m_registrar.UpdateShotPublishedState(shot);
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update shot published state.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(hr),
                  shot->Id(), text);
    hr = S_OK;
    return EntryOutcome::Registered;
}

HRESULT ShotListSync::ProcessWaitingShotDownload()
{
    IProxyRepository* pRepository = m_repository.Get();
    for (int pass = 0; pass < 2; ++pass)
    {
        // A request stays queued until it leaves the queue for good, so that
        // GetIsShotDLWait on another thread sees it waiting all along.
        std::vector<ShotDownloadRequest> kept;
        for (const ShotDownloadRequest& request : m_queues.waitingRegistration.GetRequests())
        {
            // Thousands of requests may wait: a stop does not wait for all of them.
            if (m_run.IsStopRequested())
                return S_OK;
            const int shotNumber = static_cast<int>(request.key);
            const std::string name =
                RepositoryUtil::MakeProxyShotName(m_settings.url.c_str(), std::to_string(shotNumber).c_str());
            ComPtr<IProxyShotData> shot;
            const HRESULT hr = pRepository->GetShot(name.c_str(), &shot);
            if (FAILED(hr))
            {
                LOG_WARN(m_log, "Failed to query shot data.(0x%08X) : ShotNumber=%d", static_cast<unsigned>(hr),
                         shotNumber);
                m_queues.waitingRegistration.RemoveRequest(request);
                continue;
            }
            if (!shot)
            {
                kept.push_back(request);
                continue;
            }
            m_registrationMisses.erase(shotNumber);
            const HRESULT added = m_requests.AddShotDownloadRequest(shot, request.resume, request.priority);
            if (FAILED(added))
                LOG_WARN(m_log, "Failed to add shot download request.(0x%08X) : Shot=%lld(%d)",
                         static_cast<unsigned>(added), shot->Id(), shotNumber);
            m_queues.waitingRegistration.RemoveRequest(request);
        }

        if (pass == 0 && !kept.empty())
        {
            std::vector<ShotDownloadRequest> missing = kept;
            if (RegistRequestShots(missing) == S_OK)
                CountRegistrationMisses(missing);
        }
    }
    return S_OK;
}

void ShotListSync::ReportOutage(HRESULT hr)
{
    if (ServiceOutage::Is(hr) || hr == appfw::net::AFW_NETWORK_E_AUTHENTICATION_REQUIRED)
        m_events.NotifyDownloadError(hr);
}

void ShotListSync::CountRegistrationMisses(const std::vector<ShotDownloadRequest>& missing)
{
    const auto now = std::chrono::steady_clock::now();
    for (const ShotDownloadRequest& request : missing)
    {
        const int shotNumber = static_cast<int>(request.key);
        RegistrationMisses& misses = m_registrationMisses[shotNumber];
        if (misses.count++ == 0)
            misses.first = now;
        if (misses.count < kMinimumRegistrationMisses || now - misses.first < m_registrationWaitLimit)
            continue;
        m_registrationMisses.erase(shotNumber);
        DropWaitingRequest(shotNumber);
        LOG_WARN(m_log, "Not found shot on Zephrant server. : ShotNumber=%d", shotNumber);
        m_events.NotifyDownloadStatus(-1, shotNumber, DownloadStatus::Unknown, true);
        m_events.NotifyDownloadError(MODEL_E_NOT_FOUND);
    }
}

void ShotListSync::DropWaitingRequest(int shotNumber)
{
    m_queues.waitingRegistration.RemoveRequest(ShotDownloadRequest{shotNumber, false, false, 0});
}

HRESULT ShotListSync::RegistRequestShots(std::vector<ShotDownloadRequest>& requests)
{
    int clipListFailures = 0;
    const HRESULT hr = WalkShotList([&](IShotEntryElement* pEntry) {
        if (m_run.IsStopRequested())
            return S_FALSE;
        if (requests.empty())
            return kAllFound;
        int number = 0;
        if (!FeedElements::ReadNumber(pEntry->GetTitle(), number))
            return S_OK;
        const auto found = std::find_if(requests.begin(), requests.end(),
                                        [&](const ShotDownloadRequest& r) { return r.key == number; });
        if (found == requests.end())
            return S_OK;
        // One shot's clip list that cannot be read passes that shot over;
        // as in the walk of the whole list, a few in a row end the walk.
        HRESULT failure = S_OK;
        const EntryOutcome outcome = RegisterEntry(pEntry, std::to_string(found->key), true, failure);
        if (outcome == EntryOutcome::Stopped || outcome == EntryOutcome::ClipFailed)
            return S_FALSE;
        if (outcome == EntryOutcome::ClipListFailed && ++clipListFailures >= kClipListFailuresEndingWalk)
            return failure;
        if (outcome != EntryOutcome::Registered)
            return S_OK;
        clipListFailures = 0;
        requests.erase(found);
        return S_OK;
    });
    return hr == kAllFound ? S_OK : hr;
}

HRESULT ShotListSync::ProcessAutoDownload()
{
    auto isValidBound = [](const Trellick::SDK::DateTimeOffset& value) {
        return FeedElements::IsValidDate(value) && value.offset >= 0;
    };
    const Trellick::SDK::DateTimeOffset* pFrom = isValidBound(m_settings.autoDownloadFrom) ? &m_settings.autoDownloadFrom
                                                                                           : nullptr;
    Trellick::SDK::DateTimeOffset to = m_settings.autoDownloadTo;
    to.hour = 23;
    to.minute = 59;
    to.second = 59;
    const Trellick::SDK::DateTimeOffset* pTo = isValidBound(m_settings.autoDownloadTo) ? &to : nullptr;

    // The range's shots, then the state of their rows in one read: asked of
    // every second, the range costs little while nothing changes. The feed is
    // read entry by entry for the numbers and names alone: no list of its
    // entries is held, also while the walk of the shot list holds its own.
    int entries = 0;
    std::vector<int> numbers;
    std::vector<std::string> names;
    ShotEntryVisitor collect([&](IShotEntryElement* pEntry) {
        ++entries;
        int shotNumber = 0;
        if (!FeedElements::ReadNumber(pEntry->GetTitle(), shotNumber))
            return S_OK;
        numbers.push_back(shotNumber);
        names.push_back(RepositoryUtil::MakeProxyShotName(m_settings.url.c_str(), pEntry->GetTitle()));
        return S_OK;
    }, [this] { return m_run.IsStopRequested(); });
    ComPtr<appfw::IErrorInfo> pError;
    HRESULT hr = S_OK;
    ComPtr<Trellick::SDK::IShotFeedReader> pReader = ShotEntryVisitor::ReaderOf(m_webService.Get(), hr);
    if (pReader)
        hr = pReader->ReadShotList(1, -1, nullptr, pFrom, pTo, nullptr, nullptr, Trellick::SDK::SortItem::None,
                                   Trellick::SDK::SortOrder::None, &collect, nullptr, nullptr, &pError);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get shot list from Zephrant server.(0x%08X)", static_cast<unsigned>(hr));
        FailureReason::Log(m_log, pError);
        ReportOutage(hr);
        return hr;
    }
    if (entries < 1 || m_run.IsStopRequested())
        return S_FALSE;

    std::vector<const char*> nameTexts;
    nameTexts.reserve(names.size());
    for (const std::string& name : names)
        nameTexts.push_back(name.c_str());
    // A read that fails leaves the shots it did not reach as not found: they
    // are requested, as a shot without a row is.
    std::vector<ShotDownloadState> states(names.size());
    m_repository.Get()->GetShotDownloadStates(nameTexts.data(), static_cast<int>(nameTexts.size()), states.data());

    std::set<int> requested;
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        // A range of thousands of shots: a stop does not wait for all of them.
        if (m_run.IsStopRequested())
            return S_FALSE;
        // A shot that was requested, downloaded, failed or suspended by the
        // user is not requested again, nor is a row listed a second time (the
        // first request made it requested).
        if (states[i].found &&
            (states[i].suspended || states[i].status != ShotStatus::None || !requested.insert(numbers[i]).second))
            continue;
        m_requests.RequestShot(numbers[i], true, false);
    }
    return S_OK;
}

} // namespace Trellick::Model::Service
