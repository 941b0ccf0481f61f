/*
 * Turns an entry of the service's shot list into database rows. The shot row comes first, because
 * its Id ties the metadata and clip rows to the shot; the published state is brought up to date
 * last, on the record that the shot registration handed back. The three registrations look up the
 * stored row before they build a record, so that a repeated walk writes little. Shot and metadata
 * rows can be filled again from a later entry, while a clip row found in the database is left
 * alone. The metadata and published steps also send requests to the service, which a stop of the
 * run ends early.
 */
#include "Service/Download/ShotEntryRegistrar.h"

#include <iterator>
#include <string>
#include <vector>

#include "Service/Download/DownloadRequests.h"
#include "Service/Download/FeedElements.h"
#include "Service/Download/ProxyDownloadManager.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;
using Trellick::SDK::IClipEntryElement;
using Trellick::SDK::IDataElementList;
using Trellick::SDK::IShotEntryElement;

namespace {

// Whether two records hold the same value of property id.
bool SameProperty(IRepositoryData* pA, IRepositoryData* pB, int id)
{
    // The first pair of calls passes no buffer and asks for the sizes alone. They start at 0, so a
    // property whose size is not reported counts as different.
    int sizeA = 0;
    int sizeB = 0;
    pA->GetPropertyValue(id, nullptr, 0, &sizeA);
    pB->GetPropertyValue(id, nullptr, 0, &sizeB);
    // Doubt counts as a difference: a value of size 0 or one that cannot be read leads the callers
    // to write the column or row once more, not to miss a change.
    if (sizeA != sizeB || sizeA <= 0)
        return false;
    // The values are compared as raw bytes, so that one function serves numbers, dates and texts
    // alike.
    std::vector<unsigned char> a(static_cast<size_t>(sizeA));
    std::vector<unsigned char> b(static_cast<size_t>(sizeB));
    return SUCCEEDED(pA->GetPropertyValue(id, a.data(), sizeA, nullptr)) &&
           SUCCEEDED(pB->GetPropertyValue(id, b.data(), sizeB, nullptr)) && a == b;
}

// Whether two records hold the same values of the properties first..last.
bool SameProperties(IRepositoryData* pA, IRepositoryData* pB, int first, int last)
{
    // Both ends are included, and the ids between them must be consecutive property numbers: a
    // property added inside the range is compared without a change here.
    for (int id = first; id <= last; ++id)
    {
        if (!SameProperty(pA, pB, id))
            return false;
    }
    return true;
}

// The columns of a Shot row that a refill from the service's entry writes:
// all but the Id, the Name it was found by, and the download's own Status,
// AssetPath and SuspendFlag, which other threads write meanwhile.
constexpr ProxyShotDataProperty kRefilledShotColumns[] = {
    ProxyShotDataProperty::CreateDateAndTime, ProxyShotDataProperty::Duration,
    ProxyShotDataProperty::Published,         ProxyShotDataProperty::EditUnitVal,
    ProxyShotDataProperty::EditUnitScale,     ProxyShotDataProperty::GlobalClipID,
    ProxyShotDataProperty::GlobalShotID,      ProxyShotDataProperty::Category,
    ProxyShotDataProperty::Format,            ProxyShotDataProperty::VideoCodec,
    ProxyShotDataProperty::VideoBitrate,      ProxyShotDataProperty::FrameRateVal,
    ProxyShotDataProperty::FrameRateScale,    ProxyShotDataProperty::FrameRatePerFrame,
    ProxyShotDataProperty::DropFrameFlag,     ProxyShotDataProperty::Width,
    ProxyShotDataProperty::Height,            ProxyShotDataProperty::AspectRatio,
    ProxyShotDataProperty::OnScreenTimecode,  ProxyShotDataProperty::AudioCodec,
    ProxyShotDataProperty::AudioBitrate,      ProxyShotDataProperty::SamplingRate,
    ProxyShotDataProperty::Channels,
};

// Fills a found Shot row again from the service's entry (a row registered
// before a creation date was known). The record becomes the refilled one; S_OK
// when the row was written, S_FALSE when nothing changed.
HRESULT RefillShot(IProxyRepository* pRepository, const std::string& url, IShotEntryElement* pEntry,
                   ComPtr<IProxyShotData>& shot)
{
    // The entry is read into a second record, which leaves the stored one intact for the
    // comparison below.
    ComPtr<IProxyShotData> fresh;
    HRESULT hr = pRepository->CreateRepositoryData(RepositoryDataType::ProxyShotData, IID_IProxyShotData,
                                                   reinterpret_cast<void**>(&fresh));
    if (FAILED(hr))
        return hr;
    // This fills the new record from the entry alone; what must outlive a refill is copied from
    // the stored record afterwards, so the order matters.
    RepositoryUtil::SetShotData(fresh, url.c_str(), pEntry);
    fresh->SetId(shot->Id());
    fresh->SetStatus(shot->Status());
    fresh->SetAssetPath(shot->AssetPath());
    fresh->SetSuspendFlag(shot->SuspendFlag());
    // As at every walk, a shot once published stays so and its duration only grows.
    if (shot->Published())
        fresh->SetPublished(true);
    // With 900 stored and 600 in the entry, the record keeps 900 and Duration is not among the
    // changes; with 1200 in the entry, 1200 is written.
    if (shot->Duration() > fresh->Duration())
        fresh->SetDuration(shot->Duration());

    // Only the columns whose value changes are written: the row's download
    // columns, which the dispatch and a suspension write meanwhile, never.
    ProxyShotDataProperty changed[std::size(kRefilledShotColumns)];
    // The array has a slot for every refilled column and the loop adds each at most once, so count
    // cannot pass its end.
    int count = 0;
    for (ProxyShotDataProperty property : kRefilledShotColumns)
    {
        if (!SameProperty(shot, fresh, static_cast<int>(property)))
            changed[count++] = property;
    }
    // The caller gets the refilled record also when nothing is written. It carries the stored
    // row's Id, which the update below relies on.
    shot = fresh;
    if (count == 0)
        return S_FALSE;
    hr = pRepository->UpdateShot(shot->Id(), shot, changed, count);
    // Other success codes become S_OK, which keeps S_FALSE for the one meaning of an unchanged
    // row.
    return FAILED(hr) ? hr : S_OK;
}

} // namespace

// Looks the shot up by name and then takes one of three ways: a missing row is created, a complete
// one is left with S_FALSE, and one without a creation date, or any under force, goes through
// RefillShot. On success the record is handed out whichever way was taken, since the caller needs
// its Id for the metadata and clips.
HRESULT ShotEntryRegistrar::RegisterShotEntry(IShotEntryElement* pEntry, const std::string& name, bool force,
                                                IProxyShotData** ppShot)
{
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IProxyShotData> shot;
    HRESULT hr = pRepository->GetShot(name.c_str(), &shot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query shot.(0x%08X) : ShotNumber=%s, ShotName=%s", static_cast<unsigned>(hr),
                  pEntry->GetTitle(), name.c_str());
        return hr;
    }

    // A year of 0 marks a creation date not yet known. A missing row counts as a refill too, so
    // that the id check below covers new rows as well.
    const bool refill = !shot || force || shot->CreateDateAndTime().year == 0;
    Trellick::SDK::IClipContentElement* pContent = refill ? pEntry->GetContent() : nullptr;
    const char* overlong = pContent != nullptr && pContent->GetClip() != nullptr
                               ? RepositoryUtil::OverlongId(pContent->GetClip())
                               : nullptr;
    // An id too long to be stored whole fails the entry before any row is created or changed; cut
    // short, it would no longer match the same id elsewhere.
    if (overlong != nullptr)
    {
        LOG_ERROR(m_log, "Shot entry has a %s over %zu bytes. : ShotNumber=%s", overlong,
                  RepositoryUtil::kMaxStoredTextBytes, FeedElements::ShownTitle(pEntry->GetTitle()).c_str());
        return E_FAIL;
    }
    if (!shot)
    {
        hr = pRepository->CreateRepositoryData(RepositoryDataType::ProxyShotData, IID_IProxyShotData,
                                               reinterpret_cast<void**>(&shot));
        if (FAILED(hr))
            return hr;
        RepositoryUtil::SetShotData(shot, m_settings.url.c_str(), pEntry);
        hr = pRepository->SetShot(shot);
    }
    else if (!refill)
    {
        hr = S_FALSE;
    }
    else
    {
        hr = RefillShot(pRepository, m_settings.url, pEntry, shot);
    }
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to register shot to database.(0x%08X) : ShotNumber=%s", static_cast<unsigned>(hr),
                  pEntry->GetTitle());
        return hr;
    }
    // Detach passes the reference on to the caller, who must release it. On the failure paths
    // above, ppShot is left untouched.
    if (ppShot != nullptr)
        *ppShot = shot.Detach();
    return hr;
}

// Builds a complete metadata record from the entry and the first clip's editable location, then
// compares it with the stored row to decide whether to write. Without force, an existing row is
// returned before any request is sent; the walk of the shot list passes force, so there each shot
// costs these requests.
HRESULT ShotEntryRegistrar::RegisterMetadata(IShotEntryElement* pEntry, long long shotId, bool force,
                                               IProxyMetadata** ppMetadata)
{
    IProxyRepository* pRepository = m_repository.Get();
    ComPtr<IProxyMetadata> metadata;
    HRESULT hr = pRepository->GetMetadata(shotId, &metadata);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query shot metadata.(0x%08X) : Shot=%lld(%s)", static_cast<unsigned>(hr), shotId,
                  pEntry->GetTitle());
        return hr;
    }
    // A lookup that succeeds without a record means that the shot has no metadata yet; that case
    // goes on even without force.
    if (metadata && !force)
    {
        if (ppMetadata != nullptr)
            *ppMetadata = metadata.Detach();
        return S_FALSE;
    }
    ComPtr<IProxyMetadata> fresh;
    hr = pRepository->CreateRepositoryData(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata,
                                           reinterpret_cast<void**>(&fresh));
    if (FAILED(hr))
        return hr;
    RepositoryUtil::SetMetadata(fresh, shotId, pEntry);

    // The location the user may have edited on the service, from its first clip.
    DownloadRequests requests(m_webService.Get(), [this] { return m_run.IsStopRequested(); });
    int shotNumber = 0;
    ComPtr<IDataElementList> clips;
    // The clip list is asked for by number, so the title must hold one. Each condition guards the
    // next: the list is touched only after a successful read, and its first element only when
    // there is one.
    if (FeedElements::ReadNumber(pEntry->GetTitle(), shotNumber) &&
        SUCCEEDED(requests.GetClipList(shotNumber, &clips, nullptr)) && clips && clips->GetElementCount() > 0)
    {
        ComPtr<IClipEntryElement> first =
            FeedElements::ElementAt<IClipEntryElement>(clips, 0, Trellick::SDK::IID_IClipEntryElement);
        int clipNumber = 0;
        ComPtr<Trellick::SDK::IClipMetadata> editable;
        if (first && FeedElements::ReadNumber(first->GetTitle(), clipNumber) &&
            SUCCEEDED(requests.GetClipMetadata(clipNumber, &editable)) && editable)
        {
            // A null text means that the service gives no value, and the field stays as the entry
            // filled it. The four fields are taken one by one, so a place name without coordinates
            // is kept.
            if (const char* pText = editable->GetPlaceName())
                fresh->SetPlaceName(pText);
            if (const char* pText = editable->GetLatitude())
                fresh->SetLocationLatitude(pText);
            if (const char* pText = editable->GetLongitude())
                fresh->SetLocationLongitude(pText);
            if (const char* pText = editable->GetAltitude())
                fresh->SetLocationAltitude(pText);
        }
    }

    // A row that would not change is not written again on every walk, nor
    // one whose location the stop cut off: that would erase the one it holds.
    if (metadata && (requests.Stopped() ||
                     SameProperties(metadata, fresh, static_cast<int>(ProxyMetadataProperty::ShotID),
                                    static_cast<int>(ProxyMetadataProperty::Memo))))
    {
        // The stored record goes back to the caller here, not the fresh one, which has no row of
        // its own.
        if (ppMetadata != nullptr)
            *ppMetadata = metadata.Detach();
        return S_FALSE;
    }
    // The Id is taken over only now, after the comparison, so that the record stands for the
    // existing row. A first registration has no stored row to protect and is written even when a
    // stop cut off its location; a later forced call finds the difference and adds it.
    if (metadata)
        fresh->SetId(metadata->Id());
    metadata = fresh;
    hr = pRepository->SetMetadata(shotId, metadata);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to register shot metadata to database.(0x%08X) : Shot=%lld(%s)",
                  static_cast<unsigned>(hr), shotId, pEntry->GetTitle());
        return hr;
    }
    if (ppMetadata != nullptr)
        *ppMetadata = metadata.Detach();
    return S_OK;
}

// Inserts a clip's row unless one with its name exists. The entry is checked in full before a
// record is created, and the record is filled in full before it is stored, so a failure at any
// point leaves no partial row. The walk takes such a failure as a clip that the shot lacks. The
// index is the entry's place in the clip list, counting entries passed over: if the second of
// three has no number, the rows get 0 and 2.
HRESULT ShotEntryRegistrar::RegisterClipEntry(IClipEntryElement* pEntry, long long shotId, int index, bool /*force*/,
                                                IProxyClipData** ppClip)
{
    IProxyRepository* pRepository = m_repository.Get();
    const char* number = pEntry->GetTitle();
    // The key joins the service's url with the clip number, so a changed url setting leads to
    // other names and thus to new rows.
    const std::string name = RepositoryUtil::MakeProxyClipName(m_settings.url.c_str(), number);
    ComPtr<IProxyClipData> clip;
    HRESULT hr = pRepository->GetClip(name.c_str(), &clip);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to get clip from database.(0x%08X) : ShotID=%lld, ClipKeyName=%s",
                  static_cast<unsigned>(hr), shotId, name.c_str());
        return hr;
    }
    // A Clip row is written once; the download owns it from then on.
    if (clip)
    {
        // The record is returned as stored, with whatever status the download has given it; the
        // entry's values are not compared with it.
        if (ppClip != nullptr)
            *ppClip = clip.Detach();
        return S_FALSE;
    }

    Trellick::SDK::IClipContentElement* pContent = pEntry->GetContent();
    if (pContent == nullptr)
    {
        LOG_ERROR(m_log, "Clip entry has no clip content. : ShotID=%lld, ClipNumber=%s", shotId, number);
        return E_FAIL;
    }
    Trellick::SDK::IClipElement* pClip = pContent->GetClip();
    if (pClip == nullptr)
    {
        LOG_ERROR(m_log, "Clip content has no clip. : ShotID=%lld, ClipNumber=%s", shotId, number);
        return E_FAIL;
    }

    if (const char* id = RepositoryUtil::OverlongId(pClip))
    {
        LOG_ERROR(m_log, "Clip entry has a %s over %zu bytes. : ShotID=%lld, ClipNumber=%s", id,
                  RepositoryUtil::kMaxStoredTextBytes, shotId, number);
        return E_FAIL;
    }

    hr = pRepository->CreateRepositoryData(RepositoryDataType::ProxyClipData, IID_IProxyClipData,
                                           reinterpret_cast<void**>(&clip));
    if (FAILED(hr))
        return hr;

    // The ids as they stand: none is longer than a row keeps.
    auto id = [](const char* text) { return text != nullptr ? text : ""; };
    // The relation and the next clip are both optional. A clip without a relation gets offset 0,
    // and without a next clip the next id is not set at all.
    Trellick::SDK::IRelationElement* pRelation = pClip->GetRelation();
    Trellick::SDK::IConnectionElement* pNext = pRelation != nullptr ? pRelation->GetNext() : nullptr;
    const char* clipName = id(pClip->GetClipName());
    const char* globalClipId = id(pClip->GetGlobalClipID());
    const std::string nextGlobalClipId = pNext != nullptr ? id(pNext->GetGlobalClipID()) : "";
    const long long offset = pRelation != nullptr ? pRelation->GetOffsetInShot() : 0;
    const long long duration = pClip->GetDuration();

    // Each condition stores its setter's result in hr, and the first failure logs its own message
    // and skips the setters after it. If SetIndex fails, for instance, the clip name and all that
    // follows stay unset, and the check below returns that failure.
    if (FAILED(hr = clip->SetShotID(shotId)))
        LOG_ERROR(m_log, "Failed to set shot ID.(0x%08X) : ShotID=%lld, ClipNumber=%s", static_cast<unsigned>(hr),
                  shotId, number);
    else if (FAILED(hr = clip->SetName(name.c_str())))
        LOG_ERROR(m_log, "Failed to set name.(0x%08X) : ShotID=%lld, ClipNumber=%s, KeyName=%s",
                  static_cast<unsigned>(hr), shotId, number, name.c_str());
    else if (FAILED(hr = clip->SetIndex(index)))
        LOG_ERROR(m_log, "Failed to set index.(0x%08X) : ShotID=%lld, ClipNumber=%s, index=%d",
                  static_cast<unsigned>(hr), shotId, number, index);
    else if (FAILED(hr = clip->SetClipName(clipName)))
        LOG_ERROR(m_log, "Failed to set clip name.(0x%08X) : ShotID=%lld, ClipNumber=%s, ClipName=%s",
                  static_cast<unsigned>(hr), shotId, number, clipName);
    else if (FAILED(hr = clip->SetGlobalClipID(globalClipId)))
        LOG_ERROR(m_log, "Failed to set global clip id.(0x%08X) : ShotID=%lld, ClipNumber=%s, GlobalClipID=%s",
                  static_cast<unsigned>(hr), shotId, number, globalClipId);
    else if (pNext != nullptr && FAILED(hr = clip->SetNextGlobalClipID(nextGlobalClipId.c_str())))
        LOG_ERROR(m_log,
                  "Failed to set next global clip id.(0x%08X) : ShotID=%lld, ClipNumber=%s, NextGlobalClipID=%s",
                  static_cast<unsigned>(hr), shotId, number, nextGlobalClipId.c_str());
    else if (FAILED(hr = clip->SetOffsetInShot(offset)))
        LOG_ERROR(m_log, "Failed to set offset shot.(0x%08X) : ShotID=%lld, ClipNumber=%s, OffsetInShot=%lld",
                  static_cast<unsigned>(hr), shotId, number, offset);
    else if (FAILED(hr = clip->SetDuration(duration)))
        LOG_ERROR(m_log, "Failed to set duration.(0x%08X) : ShotID=%lld, ClipNumber=%s, Duration=%lld",
                  static_cast<unsigned>(hr), shotId, number, duration);
    else if (FAILED(hr = clip->SetStatus(ClipStatus::None)))
        LOG_ERROR(m_log, "Failed to set status.(0x%08X) : ShotID=%lld, ClipNumber=%s, Status=%d",
                  static_cast<unsigned>(hr), shotId, number, static_cast<int>(ClipStatus::None));
    if (FAILED(hr))
        return hr;

    // Only this call brings the clip into the database; until here a return simply drops the
    // record.
    hr = pRepository->SetClip(clip);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to register clip to database.(0x%08X) : ShotID=%lld, ClipNumber=%s",
                  static_cast<unsigned>(hr), shotId, number);
        return hr;
    }
    if (ppClip != nullptr)
        *ppClip = clip.Detach();
    return S_OK;
}

// Marks a shot as published once the service lists it with a valid publication date, and lets its
// duration grow. It returns S_OK whether or not anything was written, so the caller can tell only
// a failed update from the rest.
HRESULT ShotEntryRegistrar::UpdateShotPublishedState(IProxyShotData* pShot)
{
    const int number = ProxyDownloadManager::ShotNumberOf(pShot);
    const std::string globalShotId = pShot->GlobalShotID();
    ComPtr<IShotEntryElement> entry;
    // A shot without a global id cannot be looked up. It skips the date check, and with no entry
    // at hand its duration stays as it is.
    if (!globalShotId.empty())
    {
        DownloadRequests requests(m_webService.Get(), [this] { return m_run.IsStopRequested(); });
        const HRESULT hr = requests.FindShot(globalShotId, entry, nullptr);
        if (FAILED(hr) && !requests.Stopped())
            LOG_WARN(m_log, "Failed to get shot list.(0x%08X) : Shot=%lld(%d), GlobalShotID=%s",
                     static_cast<unsigned>(hr), pShot->Id(), number, globalShotId.c_str());
        // The order protects the reads: entry is used only after S_OK, and the date only when
        // present. A shot not found, a failed request and a missing date leave the row alone and
        // are not failures for the caller; the next walk asks again.
        if (hr != S_OK || entry->GetPublished() == nullptr || !FeedElements::IsValidDate(*entry->GetPublished()))
            return S_OK;
    }

    // Published is written only when it changes, not on every walk.
    ProxyShotDataProperty changed[2];
    // Two slots are enough, as Published and Duration are each added at most once.
    int count = 0;
    // A suspended shot is not marked published here, though its duration below may still grow.
    if (!pShot->SuspendFlag() && !pShot->Published())
    {
        pShot->SetPublished(true);
        changed[count++] = ProxyShotDataProperty::Published;
    }
    Trellick::SDK::IClipContentElement* pContent = entry ? entry->GetContent() : nullptr;
    Trellick::SDK::IClipElement* pClip = pContent != nullptr ? pContent->GetClip() : nullptr;
    // With 300 stored, a service value of 450 is written, while 200 or a missing clip changes
    // nothing.
    if (pClip != nullptr && pClip->GetDuration() > pShot->Duration())
    {
        pShot->SetDuration(pClip->GetDuration());
        changed[count++] = ProxyShotDataProperty::Duration;
    }
    if (count == 0)
        return S_OK;
    // Naming the changed columns keeps this write off the status and the other download columns,
    // which other threads may have changed since the record was read.
    const HRESULT hr = m_repository.Get()->UpdateShot(pShot->Id(), pShot, changed, count);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update shot.(0x%08X) : Shot=%lld(%d)", static_cast<unsigned>(hr), pShot->Id(),
                  number);
        return hr;
    }
    return S_OK;
}

} // namespace Trellick::Model::Service
