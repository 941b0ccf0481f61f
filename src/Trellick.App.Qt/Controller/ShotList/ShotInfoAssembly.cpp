/*
 * Builds a status row in two passes. GetShotInfo fills the row from the feed entry, with the
 * location optionally read anew from the service and the thumbnail looked up on disk.
 * GetShotStatusInfo then lays the database record, the clip files and the download state over it.
 * The second pass depends on the first: for a shot without a record it reads the creation date and
 * the status already set in the row.
 */
#include "Controller/ShotList/ShotInfoAssembly.h"

#include "Controller/Records/RepositoryRecords.h"
#include "Controller/Records/ShotMetadataConversion.h"
#include "Controller/ShotList/AutoDownloadRange.h"
#include "DateTimeText.h"
#include "ModelUtil.h"
#include "Path.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "ZephrantUtil.h"

namespace Trellick {

using Trellick::Model::Repository::ClipStatus;
using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyMetadata;
using Trellick::Model::Repository::IProxyShotData;
using Trellick::Model::Repository::IRepositoryDataList;
using Trellick::Model::Repository::RepositoryDataType;
using Trellick::Model::Repository::RepositoryUtil;

int ShotInfoAssembly::ParseShotNumber(SDK::IShotEntryElement* pEntry)
{
    int number = -1;
    if (pEntry == nullptr || !Model::ModelUtil::ReadShotNumber(pEntry->GetTitle(), number))
        return -1;
    return number;
}

namespace {

// Stored states without a case, such as Combining and Combined, become None; GetShotStatusInfo may
// still turn that into another status.
ShotStatus FromStoredStatus(Model::Repository::ShotStatus status)
{
    switch (status)
    {
    case Model::Repository::ShotStatus::Requested: return ShotStatus::Requested;
    case Model::Repository::ShotStatus::Downloading: return ShotStatus::Downloading;
    case Model::Repository::ShotStatus::Downloaded: return ShotStatus::Downloaded;
    case Model::Repository::ShotStatus::Error: return ShotStatus::Error;
    default: return ShotStatus::None;
    }
}

// A shot has a folder once its download has begun: the download manager names
// the folder as it starts the shot, and the clips then take states, bytes and
// paths. A shot that is only registered or requested has an empty folder path,
// as has a started shot whose folder is the download directory itself, so an
// empty path says nothing by itself.
bool HasDownloadBegun(IProxyShotData* pShot, IRepositoryDataList* pClips)
{
    if (pShot->AssetPath() != nullptr && *pShot->AssetPath() != '\0')
        return true;
    // Without a folder name, these stored states are proof enough that the download was started.
    switch (pShot->Status())
    {
    case Model::Repository::ShotStatus::Downloading:
    case Model::Repository::ShotStatus::Downloaded:
    case Model::Repository::ShotStatus::Combining:
    case Model::Repository::ShotStatus::Combined:
    case Model::Repository::ShotStatus::Error: return true;
    default: break;
    }
    for (int index = 0; pClips != nullptr && index < pClips->GetCount(); ++index)
    {
        ComPtr<IProxyClipData> pClip = RecordAt<IProxyClipData>(pClips, index, Model::Repository::IID_IProxyClipData);
        // One sign on one clip is enough: a Requested shot with an empty path counts as begun once
        // a single clip has 4096 bytes.
        if (pClip && (pClip->Status() != ClipStatus::None || pClip->DownloadSize() > 0 ||
                      (pClip->AssetPath() != nullptr && *pClip->AssetPath() != '\0')))
            return true;
    }
    return false;
}

void ReplaceWhenPresent(std::string& field, const char* text)
{
    // Null keeps the value from the feed entry, while an empty text replaces it.
    if (text != nullptr)
        field = text;
}

} // namespace

HRESULT ShotInfoAssembly::GetShotInfo(SDK::IShotEntryElement* pEntry, ShotInfo& shot)
{
    const int shotNumber = ParseShotNumber(pEntry);
    if (shotNumber < 0)
        return E_INVALIDARG; // an entry without a number has no row
    // This record and the metadata record below serve as scratch objects: RepositoryUtil reads the
    // feed entry into them, the row is filled from them, and nothing here stores them.
    ComPtr<IProxyShotData> pShot;
    HRESULT hr = m_pRepository->CreateRepositoryData(
        RepositoryDataType::ProxyShotData, Model::Repository::IID_IProxyShotData, reinterpret_cast<void**>(&pShot));
    if (FAILED(hr))
        return hr;
    ComPtr<IProxyMetadata> pMetadata;
    hr = m_pRepository->CreateRepositoryData(
        RepositoryDataType::ProxyMetadata, Model::Repository::IID_IProxyMetadata, reinterpret_cast<void**>(&pMetadata));
    if (FAILED(hr))
        return hr;
    RepositoryUtil::SetShotData(pShot, "", pEntry);
    RepositoryUtil::SetMetadata(pMetadata, 0, pEntry);

    shot.ShotID = -1;
    shot.ShotNumber = shotNumber;
    shot.Status = ShotStatus::None;
    shot.TotalClips = 0;
    shot.DownloadedClips = 0;
    shot.Progress = 0.0f;
    shot.DownloadSpeed = 0;
    shot.RemainingTime = 0;
    // A std::string must not be built from a null pointer, so a missing id becomes empty.
    shot.GlobalClipID = pShot->GlobalClipID() != nullptr ? pShot->GlobalClipID() : "";
    shot.CombinedFilePath.clear();
    shot.ShotDirectory.clear();
    const SDK::DateTimeOffset* pUpdated = pEntry->GetUpdated();
    shot.Updated = pUpdated != nullptr ? SDK::Util::ToDateTimeString(*pUpdated) : std::string();
    shot.IsPublished = pShot->Published();
    shot.Metadata = ShotMetadataConversion::FromRecord(pMetadata);
    // This costs up to two more web service calls for each row, so it is done only when locations
    // are displayed.
    if (m_appSettings.Get().IsDisplayLocation)
        ReadLocationFromService(shotNumber, shot.Metadata);

    // The path stays empty unless the file exists; ServiceShotList takes an empty path to mean
    // that no thumbnail is on disk.
    shot.ThumbnailPath.clear();
    const std::string thumbnail =
        m_files.GetThumbnailFilePath(Model::Service::ZephrantUtil::MakeThumbnailFileName(pEntry));
    if (!thumbnail.empty() && m_pFileOperation->IsExistFile(thumbnail.c_str()) == S_OK)
        shot.ThumbnailPath = thumbnail;

    // Its status rules read the metadata's creation date.
    GetShotStatusInfo(shotNumber, shot);
    // The status step's result is not passed on. MODEL_E_NOT_FOUND is ordinary for a shot that is
    // not registered, and returning it would make the refresh skip the row. After any other
    // failure there, the row keeps the values set so far.
    return S_OK;
}

// Any failure on the way leaves the values of the feed entry.
void ShotInfoAssembly::ReadLocationFromService(int shotNumber, ShotMetadata& metadata)
{
    ComPtr<SDK::IDataElementList> pClips;
    // The checks run left to right: the list is tested for null before it is counted, and the
    // count before the first element is taken.
    if (FAILED(m_pWebService->GetClipList(nullptr, shotNumber, &pClips, nullptr)) || !pClips ||
        pClips->GetElementCount() < 1 || pClips->GetElement(0) == nullptr)
        return;
    ComPtr<SDK::IClipEntryElement> pClip;
    int clipNumber = 0;
    // A clip's number is read from its title in the same way as a shot's, and is what the metadata
    // request needs.
    if (FAILED(pClips->GetElement(0)->QueryInterface(SDK::IID_IClipEntryElement, reinterpret_cast<void**>(&pClip))) ||
        !Model::ModelUtil::ReadShotNumber(pClip->GetTitle(), clipNumber))
        return;
    ComPtr<SDK::IClipMetadata> pClipMetadata;
    if (FAILED(m_pWebService->GetClipMetadata(clipNumber, &pClipMetadata)) || !pClipMetadata)
        return;
    ReplaceWhenPresent(metadata.Place, pClipMetadata->GetPlaceName());
    ReplaceWhenPresent(metadata.Latitude, pClipMetadata->GetLatitude());
    ReplaceWhenPresent(metadata.Longitude, pClipMetadata->GetLongitude());
    ReplaceWhenPresent(metadata.Altitude, pClipMetadata->GetAltitude());
}

// Only ever raises the status to Requested and otherwise leaves it alone; both callers use it
// while the status is None, so it overrides no stronger state.
HRESULT ShotInfoAssembly::ApplyWaitingRequest(int shotNumber, ShotInfo& shot)
{
    bool waiting = false;
    const HRESULT hr = m_downloads.IsShotWaiting(shotNumber, waiting);
    if (FAILED(hr))
        return hr;
    if (waiting)
        shot.Status = ShotStatus::Requested;
    return S_OK;
}

HRESULT ShotInfoAssembly::GetShotStatusInfo(int shotNumber, ShotInfo& shot)
{
    // One copy serves the whole call, so the date rule and the paths below come from the same
    // settings even if they change meanwhile.
    const AppSettings settings = m_appSettings.Get();
    const std::string name =
        RepositoryUtil::MakeProxyShotName(m_networkSettings.Get().URL.c_str(), std::to_string(shotNumber).c_str());
    ComPtr<IProxyShotData> pShot;
    HRESULT hr = m_pRepository->GetShot(name.c_str(), &pShot);
    if (FAILED(hr))
        return hr;
    // Asked once, so that all the status rules below work from the same answer.
    const bool downloading = m_downloads.IsRunning();

    // A success code other than S_OK, or no object, counts as a shot that the database does not
    // hold.
    if (hr != S_OK || !pShot)
    {
        // An unregistered shot shows as Requested when automatic downloading is running and would
        // cover its date. With a range of 1 to 10 May, a shot of 10 May at 20:00 is Requested and
        // one of 11 May stays None.
        if (downloading && settings.IsAutoDownload && !shot.Metadata.CreateDate.empty())
        {
            // Starts all zero, the value that AutoDownloadRange::Contains takes for a time that
            // could not be read.
            Model::DateTimeOffset created{};
            Model::ModelUtil::ParseDateTimeOffset(shot.Metadata.CreateDate.c_str(), created);
            const AutoDownloadRange range(settings.AutoDownloadStartDate, settings.AutoDownloadEndDate);
            shot.Status = range.Contains(created) ? ShotStatus::Requested : ShotStatus::None;
        }
        // Reached also while no download runs: a waiting request counts regardless of the date
        // rule, and is looked up only when that rule gave nothing.
        if (shot.Status == ShotStatus::None)
        {
            hr = ApplyWaitingRequest(shotNumber, shot);
            if (FAILED(hr))
                return hr;
        }
        // Tells only that there is no record; the status may have become Requested above.
        return MODEL_E_NOT_FOUND;
    }

    shot.ShotID = pShot->Id();
    shot.ShotNumber = shotNumber;
    shot.Status = ShotStatus::None;
    ComPtr<IRepositoryDataList> pClips;
    hr = m_pRepository->GetClips(pShot->Id(), &pClips);
    if (FAILED(hr))
        return hr;
    const int clipCount = pClips ? pClips->GetCount() : 0;
    shot.TotalClips = clipCount;
    shot.DownloadedClips = 0;
    // A shot with a record leaves with -1 here, one without keeps the 0 from GetShotInfo; no later
    // step computes a progress.
    shot.Progress = -1.0f;
    shot.DownloadedClipFiles.clear();
    shot.ShotDirectory.clear();
    // The null check is needed although HasDownloadBegun makes its own, since that can answer true
    // for a null path. A begun shot with an empty path gets the download directory.
    if (pShot->AssetPath() != nullptr && HasDownloadBegun(pShot, pClips))
        shot.ShotDirectory = util::Path::combine(settings.DownloadDirectoryPath, pShot->AssetPath());

    // Summed over all clips in 64 bits, as the bytes of a whole shot can exceed the range of an
    // int.
    long long downloadedBytes = 0;
    for (int index = 0; index < clipCount; ++index)
    {
        ComPtr<IProxyClipData> pClip = RecordAt<IProxyClipData>(pClips, index, Model::Repository::IID_IProxyClipData);
        if (!pClip)
            continue;
        if (pClip->Status() == ClipStatus::Downloaded)
        {
            ++shot.DownloadedClips;
            const std::string path = util::Path::combine(settings.DownloadDirectoryPath,
                                                         pClip->AssetPath() != nullptr ? pClip->AssetPath() : "");
            // One missing file makes the whole shot an Error at once, ahead of the suspend flag
            // and the stored status. With three downloaded clips and the second one's file gone,
            // DownloadedClips is 2 and DownloadedClipFiles holds one path.
            if (m_pFileOperation->IsExistFile(path.c_str()) != S_OK)
            {
                shot.Status = ShotStatus::Error;
                return S_OK;
            }
            shot.DownloadedClipFiles.push_back(path);
        }
        // Clips that are not finished add their partial bytes too; the rule for stopped downloads
        // below relies on this.
        downloadedBytes += pClip->DownloadSize();
    }

    shot.Status = FromStoredStatus(pShot->Status());
    // The order of these checks sets the precedence: the suspend flag overrides every stored
    // status except Downloaded.
    if (shot.Status != ShotStatus::Downloaded && pShot->SuspendFlag())
    {
        shot.Status = ShotStatus::Suspended;
        return S_OK;
    }
    // While no download runs, bytes already received outweigh the stored status: a stored Error
    // with 4096 bytes shows as Downloading, but with no bytes it stays Error.
    if (!downloading && shot.Status != ShotStatus::Downloaded && downloadedBytes > 0)
    {
        shot.Status = ShotStatus::Downloading;
        return S_OK;
    }
    if (downloading || shot.Status == ShotStatus::Downloaded || shot.Status == ShotStatus::Error)
    {
        if (shot.Status == ShotStatus::None)
            return ApplyWaitingRequest(shotNumber, shot);
        return S_OK;
    }
    // Left over here are shots without bytes while no download runs; a stored Requested or
    // Downloading is shown as None.
    shot.Status = ShotStatus::None;
    return S_OK;
}

} // namespace Trellick
