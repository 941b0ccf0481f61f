/*
 * Builds the entries of the downloaded-shot list from repository rows and from what is found on
 * disk. The full update reads the rows, then the clip and metadata records, and merges them by
 * shot ID into one vector that replaces the view's list. A shorter path fills a single entry for a
 * shot that has just arrived. Both share the same head-filling step, which sets defaults and
 * paths; the status is decided afterwards, because it depends on which files exist.
 */
#include <stdexcept>

#include "Controller/AppController.h"
#include "Controller/RepositoryRecords.h"
#include "Controller/ShotMetadataConversion.h"
#include "Path.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"

using namespace Trellick;
using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyDownloadShotData;
using Trellick::Model::Repository::IProxyMetadata;
using Trellick::Model::Repository::IRepositoryDataList;
using StoredStatus = Trellick::Model::Repository::ShotStatus;
using Trellick::Model::Repository::TranscodeStatus;

namespace {

// The number after "Shots" in the row's name; -1 for a name of another form.
int ShotNumberOf(IProxyDownloadShotData* pRow)
{
    try
    {
        return Model::Repository::RepositoryUtil::GetProxyShotNumber(pRow->Name());
    }
    catch (const std::logic_error&)
    {
        return -1;
    }
}

// The list status of a downloaded shot from its combine and transcode states;
// a shot both combined and transcoded shows Combined.
ShotStatus ListStatus(StoredStatus combine, TranscodeStatus transcode)
{
    // The order of the tests sets the precedence. Once combined, a pending or running transcode
    // shows instead; for example Combined with Transcoding gives Transcoding, while Combined with
    // Transcoded gives Combined.
    if (combine == StoredStatus::Combined)
    {
        if (transcode == TranscodeStatus::Requested)
            return ShotStatus::TranscodeRequested;
        if (transcode == TranscodeStatus::Transcoding)
            return ShotStatus::Transcoding;
        return ShotStatus::Combined;
    }
    // A waiting combine wins over whatever the transcode state is, so Requested with Transcoded
    // shows Requested.
    if (combine == StoredStatus::Requested)
        return ShotStatus::Requested;
    // From here the combine is neither finished nor waiting. A running combine hides a finished
    // transcode but not a requested one: Combining with Transcoded gives Combining, Combining with
    // Requested gives TranscodeRequested.
    if (transcode == TranscodeStatus::Transcoded)
        return combine == StoredStatus::Combining ? ShotStatus::Combining : ShotStatus::Transcoded;
    if (transcode == TranscodeStatus::Requested)
        return ShotStatus::TranscodeRequested;
    if (combine == StoredStatus::Combining)
        return ShotStatus::Combining;
    if (transcode == TranscodeStatus::Transcoding)
        return ShotStatus::Transcoding;
    return ShotStatus::None;
}

} // namespace

std::string AppController::GetCombinedFilePath(IProxyDownloadShotData* pRow, const std::string& downloadDirectory)
{
    // The empty string means that there is no combined file to look for. All three parts are
    // needed: the Combined state, the shot's folder and a file name; without the name the join
    // would have no file to point to. The file itself is not checked here.
    if (pRow->Status() != StoredStatus::Combined || pRow->AssetPath() == nullptr || TextOf(pRow->FileName()).empty())
        return std::string();
    return util::Path::combine(GetShotFolder(pRow, downloadDirectory, nullptr), pRow->FileName());
}

bool AppController::IsCombinedFileExisting(IProxyDownloadShotData* pRow, const std::string& downloadDirectory)
{
    const std::string path = GetCombinedFilePath(pRow, downloadDirectory);
    return !path.empty() && m_pFileOperation->IsExistFile(path.c_str()) == S_OK;
}

bool AppController::IsTranscodedFileExisting(IProxyDownloadShotData* pRow)
{
    // TranscodeType holds a set of bits, one per format, and the configured format must be among
    // them. A stored 3 passes for a format bit of 2 (3 & 2 = 2), while a stored 1 does not (1 & 2
    // = 0). Changing the configured format can therefore change the answer for the same row.
    const int formatBit = static_cast<int>(GetConfiguredTransType());
    if (pRow->AssetPath() == nullptr || TextOf(pRow->TranscodeFileName()).empty() ||
        (pRow->TranscodeType() & formatBit) == 0)
        return false;
    std::string path;
    // S_OK has to be tested as well as the path: with S_FALSE the path may have been left at the
    // transcode folder, which is not a transcoded file.
    return GetTranscodedShotPath(static_cast<int>(pRow->ShotID()), path) == S_OK && !path.empty() &&
           m_pFileOperation->IsExistFile(path.c_str()) == S_OK;
}

bool AppController::AreClipFilesExisting(const DownloadShotRecords::ClipList& clips, const FolderProbe& downloads)
{
    // No clips counts as files missing; without this test the loop below would answer true for an
    // empty list. UpdateDownloadShotList turns false into the Error status.
    if (clips.empty())
        return false;
    for (const ComPtr<IProxyClipData>& pClip : clips)
    {
        if (!downloads.IsThere(TextOf(pClip->AssetPath())))
            return false;
    }
    return true;
}

// A file that is a link is looked at as the full path would be (it must lead
// inside the thumbnail folder).
std::string AppController::FindThumbnailFile(const std::string& globalClipId, const FolderProbe* pThumbnails)
{
    // The extensions are tried in this order and the first hit wins, so a .jpg hides a .bmp of the
    // same clip.
    for (const char* extension : {".jpg", ".bmp", ".png"})
    {
        const std::string name = globalClipId + extension;
        if (pThumbnails != nullptr && pThumbnails->IsOpen())
        {
            const std::string safeName = util::Path::toFolderName(name);
            bool isLink = false;
            // With an open probe, a name that is not in the folder moves straight on to the next
            // extension, without the full path check. A link falls through to that check instead,
            // and so does every name when there is no open probe.
            if (safeName.empty() || !pThumbnails->IsThere(safeName, &isLink))
                continue;
            if (!isLink)
                return util::Path::combine(m_controllerSettings.ThumbnailDirectory, safeName);
        }
        const std::string path = GetThumbnailFilePath(name);
        if (!path.empty() && m_pFileOperation->IsExistFile(path.c_str()) == S_OK)
            return path;
    }
    return std::string();
}

void AppController::FillDownloadShotHead(IProxyDownloadShotData* pRow, const std::string& downloadDirectory,
                                         const FolderProbe* pThumbnails, ShotInfo& shot)
{
    shot.ShotID = pRow->ShotID();
    shot.ShotNumber = ShotNumberOf(pRow);
    shot.Status = ShotStatus::None;
    // Both clip counts start at -1 and the progress at 1.0; neither caller in this class replaces
    // them, as the rows being listed are downloads that have ended. The None status is likewise a
    // start value that the callers overwrite when they know better.
    shot.TotalClips = -1;
    shot.DownloadedClips = -1;
    shot.Progress = 1.0f;
    shot.GlobalClipID = TextOf(pRow->GlobalClipID());
    shot.Updated = TextOf(pRow->UploadDate());
    shot.ShotDirectory = pRow->AssetPath() != nullptr ? GetShotFolder(pRow, downloadDirectory, nullptr) : std::string();

    shot.ThumbnailPath = FindThumbnailFile(shot.GlobalClipID, pThumbnails);
    shot.CombinedFilePath = GetCombinedFilePath(pRow, downloadDirectory);
}

// Every row goes to the view in the repository's order; the panel filters,
// sorts and pages the list itself.
HRESULT AppController::UpdateDownloadShotList(const ShotFilterSettings&, int)
{
    long long count = 0;
    HRESULT hr = m_pRepository->GetDownloadShotCount(&count);
    if (FAILED(hr))
    {
        LOG_WARN(m_logger, "[0x%08X] Failed to get download shot count.", static_cast<unsigned>(hr));
        return hr;
    }
    ComPtr<IRepositoryDataList> pRows;
    hr = m_pRepository->GetDownloadShots(&pRows);
    if (FAILED(hr))
    {
        LOG_WARN(m_logger, "[0x%08X] Failed to get downloaded shot list.", static_cast<unsigned>(hr));
        return hr;
    }

    // Read after the rows: a shot's clips and metadata are stored before its row.
    DownloadShotRecords records(m_pRepository);
    hr = records.Read(true);
    if (FAILED(hr))
    {
        LOG_WARN(m_logger, "[0x%08X] Failed to get downloaded shot list.", static_cast<unsigned>(hr));
        return hr;
    }

    const std::string downloadDirectory = GetAppSettings().DownloadDirectoryPath;
    const FolderProbe downloads(downloadDirectory);
    const FolderProbe thumbnails(m_controllerSettings.ThumbnailDirectory);
    std::vector<ShotInfo> shots;
    // A successful query may still leave no list. The null tests here and in the loop turn that
    // into an empty vector, which clears the view's list.
    shots.reserve(pRows ? static_cast<size_t>(pRows->GetCount()) : 0);
    for (int index = 0; pRows && index < pRows->GetCount(); ++index)
    {
        ComPtr<IProxyDownloadShotData> pRow =
            RecordAt<IProxyDownloadShotData>(pRows, index, Model::Repository::IID_IProxyDownloadShotData);
        ComPtr<IProxyMetadata> pMetadata;
        // A row without metadata is left out of the list altogether, not shown as an error, so the
        // view can get fewer shots than there are rows.
        if (!pRow || records.TakeMetadata(pRow->ShotID(), pMetadata) != S_OK || !pMetadata)
            continue;
        ShotInfo shot{};
        FillDownloadShotHead(pRow, downloadDirectory, &thumbnails, shot);
        shot.Metadata = ShotMetadataConversion::FromRecord(pMetadata);
        shot.IsCombined = !shot.CombinedFilePath.empty() &&
                          m_pFileOperation->IsExistFile(shot.CombinedFilePath.c_str()) == S_OK;
        DownloadShotRecords::ClipList clips;
        const bool clipFilesThere =
            records.TakeClips(pRow->ShotID(), clips) == S_OK && AreClipFilesExisting(clips, downloads);
        // The stored states count only while every clip file is there; one missing clip, or clips
        // that cannot be read, shows Error even for a shot stored as Combined. IsCombined and
        // IsTranscoded are set from their own files and are not affected.
        shot.Status = clipFilesThere ? ListStatus(pRow->Status(), pRow->TransStatus()) : ShotStatus::Error;
        shot.IsTranscoded = IsTranscodedFileExisting(pRow);
        shots.push_back(std::move(shot));
    }
    // The records are done with: they need not live while the panel copies
    // the list (with ten thousand shots, some 30 MB).
    pRows.Reset();
    m_pViewController->SetDownloadShotList(shots);
    return S_OK;
}

// A shot that has just finished downloading; no clip or transcode check.
HRESULT AppController::GetDownloadShotInfo(IProxyDownloadShotData* pRow, ShotInfo& shot)
{
    const std::string downloadDirectory = GetAppSettings().DownloadDirectoryPath;
    FillDownloadShotHead(pRow, downloadDirectory, nullptr, shot);
    ComPtr<IProxyMetadata> pMetadata;
    if (m_pRepository->GetMetadata(pRow->ShotID(), &pMetadata) == S_OK && pMetadata)
        shot.Metadata = ShotMetadataConversion::FromRecord(pMetadata);
    // The path is filled only for a row stored as Combined, so a file that is absent at this point
    // contradicts the row and shows Error.
    if (!shot.CombinedFilePath.empty())
    {
        shot.Status = m_pFileOperation->IsExistFile(shot.CombinedFilePath.c_str()) == S_OK ? ShotStatus::Combined
                                                                                             : ShotStatus::Error;
        return S_OK;
    }
    // Reached without a combined path. A row can still be Combined here when it has no asset path
    // or file name, and it then keeps that status; other states leave the None set by
    // FillDownloadShotHead.
    if (pRow->Status() == StoredStatus::Combining)
        shot.Status = ShotStatus::Combining;
    else if (pRow->Status() == StoredStatus::Combined)
        shot.Status = ShotStatus::Combined;
    return S_OK;
}
