/*
 * Polls the web service for the most recently uploaded shot and tells a listener when its time is
 * later than the one seen before. OnStart connects the service, and OnRun then alternates between
 * Poll and a sleep that a stop can interrupt. The first poll only records a time to compare with,
 * so shots already on the server are not announced at start. Settings and listener are read
 * without a lock on the service thread, which works because their setters refuse any status but
 * Stopped.
 */
#include "Service/Monitor/ProxyUpdateMonitor.h"

#include <chrono>
#include <ctime>
#include <new>
#include <string>

#include "ModelUtil.h"
#include "Service/Download/ShotEntryVisitor.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "comptr.h"

namespace Trellick::Model::Service {

namespace {

// The monotonic clock: the interval between two polls is not shortened or
// lengthened when the wall clock is set.
long long NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A time whose clock fields are in range and whose UTC offset is not negative.
bool IsValid(const DateTimeOffset& value)
{
    // The lower bounds on year, month and day reject an all-zero time, as left by an entry without
    // one. The day is not checked against the month, so 31 February passes and mktime carries it
    // into March.
    return value.year >= 1 && value.month >= 1 && value.month <= 12 && value.day >= 1 && value.day <= 31 &&
           value.hour >= 0 && value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
           value.second <= 59 && value.offset >= 0;
}

// The clock fields read as local time without daylight saving time; the
// offset plays no part.
std::time_t ToCalendarTime(const DateTimeOffset& value)
{
    // A std::tm counts years from 1900 and months from 0: March 2024 becomes tm_year 124 and
    // tm_mon 2.
    std::tm fields{};
    fields.tm_year = value.year - 1900;
    fields.tm_mon = value.month - 1;
    fields.tm_mday = value.day;
    fields.tm_hour = value.hour;
    fields.tm_min = value.minute;
    fields.tm_sec = value.second;
    // With 0 both times of a comparison are read as standard time, so a daylight saving change
    // between them does not disturb their order.
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}


} // namespace

ProxyUpdateMonitor::ProxyUpdateMonitor() : NetworkServiceBase("ProxyUpdateMonitor") {}

ProxyUpdateMonitor::~ProxyUpdateMonitor()
{
    // The service thread uses m_webService, so it has to end before the pointer is cleared.
    Stop(-1);
    m_webService.Set(nullptr);
}

Unknown* ProxyUpdateMonitor::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    // With nothrow, a failed allocation gives null, which is reported as E_OUTOFMEMORY when pHr is
    // given.
    Unknown* pMonitor = new (std::nothrow) ProxyUpdateMonitor();
    if (pHr != nullptr)
        *pHr = pMonitor != nullptr ? S_OK : E_OUTOFMEMORY;
    return pMonitor;
}

HRESULT ProxyUpdateMonitor::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid == IID_IProxyUpdateMonitor)
        return GetInterface(static_cast<IProxyUpdateMonitor*>(this), ppOut);
    if (iid == IID_IZephrantWebServiceSetter)
        return GetInterface(static_cast<IZephrantWebServiceSetter*>(this), ppOut);
    return NetworkServiceBase::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ProxyUpdateMonitor::SetZephrantWebService(Trellick::SDK::IWebService* pWebService)
{
    return m_webService.Set(pWebService);
}

HRESULT ProxyUpdateMonitor::SetUpdateMonitoringSettings(const ProxyUpdateMonitoringSettings& settings)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    // GetZephrantNetworkSetting and OnRun read m_settings without taking the mutex, so a change
    // has to wait until the service is stopped.
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_settings = settings;
    return S_OK;
}

HRESULT ProxyUpdateMonitor::SetUpdateMonitorEventListener(IProxyUpdateMonitorEventListener* pListener)
{
    std::lock_guard<std::mutex> lock(ServiceMutex());
    if (StatusLocked() != ServiceStatus::Stopped)
        return MODEL_E_INVALID_STATE;
    m_pListener = pListener;
    return S_OK;
}

Trellick::SDK::NetworkSettings ProxyUpdateMonitor::GetZephrantNetworkSetting() const
{
    return MakeNetworkSettings(m_settings.url);
}

HRESULT ProxyUpdateMonitor::OnStart()
{
    return m_webService.Connect(GetZephrantNetworkSetting(), m_log);
}

HRESULT ProxyUpdateMonitor::OnStop()
{
    m_webService.ReleaseOwned();
    return S_OK;
}

HRESULT ProxyUpdateMonitor::OnRun()
{
    long long lastPoll = NowMicroseconds();
    if (IsStopRequested())
        return S_OK;

    // The setting is in seconds: 60 becomes 60000 ms. The cast comes before the multiplication so
    // that a large value does not overflow int.
    const long long intervalMs = static_cast<long long>(m_settings.interval) * 1000;
    bool firstPoll = true;
    for (;;)
    {
        // Until the next poll is due the thread sleeps, woken only by a stop.
        for (long long waitMs = intervalMs; !firstPoll && waitMs > 0;)
        {
            // Worked out again after each wake, so waking early only leads to another sleep: at
            // 59400 ms of a 60000 ms interval, 600 ms remain.
            waitMs = intervalMs - (NowMicroseconds() - lastPoll) / 1000;
            if (waitMs > 0 && WaitForStop(std::chrono::milliseconds(waitMs)))
                return S_OK;
        }
        Poll(firstPoll);
        firstPoll = false;
        // Taken after the poll, so the interval runs from the end of one poll to the start of the
        // next. With 60 seconds and a read that takes 5, polls start about 65 seconds apart.
        lastPoll = NowMicroseconds();
        if (IsStopRequested())
            return S_OK;
    }
}

void ProxyUpdateMonitor::Poll(bool firstPoll)
{
    int shotNumber = 0;
    DateTimeOffset uploaded{};
    bool published = false;
    const HRESULT hr = GetLastestUploadDateTimeAndPublished(shotNumber, uploaded, published);
    // S_FALSE, meaning that no shot was found, also ends here, and the recorded time stays as it
    // was.
    if (hr != S_OK)
    {
        // A stop ends the read without a shot: nothing failed.
        if (!IsStopRequested())
            LOG_WARN(m_log, "[0x%08X] Failed to get lastest shot update time.", static_cast<unsigned>(hr));
        return;
    }
    // Only a strictly later time counts: after 10:15:00, a shot at 10:15:01 is reported and the
    // same time again is not. Several uploads between two polls give one event, for the newest.
    if (!firstPoll && IsValid(uploaded) && IsValid(m_lastUpdateTime) &&
        ToCalendarTime(uploaded) > ToCalendarTime(m_lastUpdateTime) && m_pListener != nullptr)
        m_pListener->OnUpdateShot(shotNumber, published);
    m_lastUpdateTime = uploaded;
}

HRESULT ProxyUpdateMonitor::GetLastestUploadDateTimeAndPublished(int& shotNumber, DateTimeOffset& uploaded,
                                                                 bool& published)
{
    // Cleared first, so every early return leaves an empty time; shotNumber and published are
    // written only on success.
    uploaded = DateTimeOffset{};
    Trellick::SDK::IWebService* pWebService = m_webService.Get();
    if (pWebService == nullptr)
        return MODEL_E_INVALID_STATE;

    // Page 1 is read up to its first shot only, the newest: the monitor asks
    // for nothing else, and the page may hold thousands of entries.
    bool found = false;
    // The entry's values are copied into these locals because they are used after ReadShotList has
    // returned. A missing title becomes an empty string and a missing time becomes none.
    std::string title;
    const Trellick::SDK::DateTimeOffset none{};
    Trellick::SDK::DateTimeOffset updated{};
    Trellick::SDK::DateTimeOffset publishedAt{};
    ShotEntryVisitor first([&](Trellick::SDK::IShotEntryElement* pEntry) {
        found = true;
        const char* pTitle = pEntry->GetTitle();
        title = pTitle != nullptr ? pTitle : "";
        const Trellick::SDK::DateTimeOffset* pUpdated = pEntry->GetUpdated();
        updated = pUpdated != nullptr ? *pUpdated : none;
        const Trellick::SDK::DateTimeOffset* pPublished = pEntry->GetPublished();
        publishedAt = pPublished != nullptr ? *pPublished : none;
        // Ends the reading after this first entry.
        return S_FALSE;
    }, [this] { return IsStopRequested(); });
    HRESULT hr = S_OK;
    ComPtr<Trellick::SDK::IShotFeedReader> pReader = ShotEntryVisitor::ReaderOf(pWebService, hr);
    if (pReader)
        hr = pReader->ReadShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   Trellick::SDK::SortItem::Uploaded, Trellick::SDK::SortOrder::Descending, &first,
                                   nullptr, nullptr, nullptr);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to get shot list from Zephrant server.", static_cast<unsigned>(hr));
        return hr;
    }
    // The read itself succeeded but delivered no entry, because the list is empty or a stop cut it
    // short.
    if (!found)
        return S_FALSE;

    // An entry without a shot number in its title cannot be reported.
    int number = 0;
    if (!ModelUtil::ReadShotNumber(title.c_str(), number))
        return E_FAIL;

    uploaded = DateTimeOffset{updated.year,   updated.month,  updated.day,   updated.hour,
                              updated.minute, updated.second, updated.offset};
    shotNumber = number;
    // A shot counts as published once any of these six fields is not zero; the offset is not
    // looked at.
    published = publishedAt.year != 0 || publishedAt.month != 0 || publishedAt.day != 0 || publishedAt.hour != 0 ||
                publishedAt.minute != 0 || publishedAt.second != 0;
    return S_OK;
}

} // namespace Trellick::Model::Service
