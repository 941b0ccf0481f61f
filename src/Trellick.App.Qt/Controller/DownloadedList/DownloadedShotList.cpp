#include "Controller/DownloadedList/DownloadedShotList.h"

#include <stdexcept>

#include "Controller/Files/FolderListing.h"
#include "Controller/Records/DownloadShotRecords.h"
#include "Controller/Records/RecordReceiver.h"
#include "Controller/Records/RepositoryRecords.h"
#include "Controller/Records/ShotMetadataConversion.h"
#include "Path.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"

namespace Trellick {

using Trellick::Model::Repository::IProxyDownloadShotData;
using Trellick::Model::Repository::IProxyMetadata;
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
    if (combine == StoredStatus::Combined)
    {
        if (transcode == TranscodeStatus::Requested)
            return ShotStatus::TranscodeRequested;
        if (transcode == TranscodeStatus::Transcoding)
            return ShotStatus::Transcoding;
        return ShotStatus::Combined;
    }
    if (combine == StoredStatus::Requested)
        return ShotStatus::Requested;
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

// Everything but the thumbnail, which takes a look at the file system.
void DownloadedShotList::FillHead(IProxyDownloadShotData* pRow, const std::string& downloadDirectory, ShotInfo& shot)
{
    shot.ShotID = pRow->ShotID();
    shot.ShotNumber = ShotNumberOf(pRow);
    shot.Status = ShotStatus::None;
    shot.TotalClips = -1;
    shot.DownloadedClips = -1;
    shot.Progress = 1.0f;
    shot.GlobalClipID = TextOf(pRow->GlobalClipID());
    shot.Updated = TextOf(pRow->UploadDate());
    shot.ShotDirectory = pRow->AssetPath() != nullptr
                             ? DownloadedShotFiles::GetShotFolder(pRow, downloadDirectory, nullptr)
                             : std::string();
    shot.CombinedFilePath = DownloadedShotFiles::GetCombinedFilePath(pRow, downloadDirectory);
}

// Every row goes to the view in the repository's order; the panel filters,
// sorts and pages the list itself. The rows, the metadata and the clip
// locations are each read in one statement, a record at a time; the files are
// looked at once the reads are done.
HRESULT DownloadedShotList::Update()
{
    long long count = 0;
    HRESULT hr = m_pRepository->GetDownloadShotCount(&count);
    if (FAILED(hr))
    {
        LOG_WARN(m_logger, "[0x%08X] Failed to get download shot count.", static_cast<unsigned>(hr));
        return hr;
    }

    // What a row tells of its shot beyond the list's fields, until its files are looked at.
    struct RowState
    {
        StoredStatus combine;
        TranscodeStatus transcode;
        std::string transcodedFile;
        bool hasMetadata;
    };
    const std::string downloadDirectory = m_files.DownloadDirectory();
    std::vector<ShotInfo> shots;
    std::vector<RowState> states;
    std::vector<long long> shotIds;
    shots.reserve(static_cast<size_t>(count));
    states.reserve(static_cast<size_t>(count));
    shotIds.reserve(static_cast<size_t>(count));
    RecordReceiver<IProxyDownloadShotData> rows(
        Model::Repository::IID_IProxyDownloadShotData, [&](IProxyDownloadShotData* pRow) {
            FillHead(pRow, downloadDirectory, shots.emplace_back());
            states.push_back(
                {pRow->Status(), pRow->TransStatus(), m_files.GetTranscodedFileToFind(pRow, downloadDirectory), false});
            shotIds.push_back(pRow->ShotID());
        });
    hr = m_pRepository->GetEachDownloadShot(&rows);
    if (FAILED(hr))
    {
        LOG_WARN(m_logger, "[0x%08X] Failed to get downloaded shot list.", static_cast<unsigned>(hr));
        return hr;
    }

    // Read after the rows: a shot's clips and metadata are stored before its row.
    DownloadShotRecords records(m_pRepository, std::move(shotIds));
    records.ReadMetadata([&](size_t index, IProxyMetadata* pMetadata) {
        shots[index].Metadata = ShotMetadataConversion::FromRecord(pMetadata);
        states[index].hasMetadata = true;
    });
    records.ReadClipPaths();

    const FolderProbe downloads(downloadDirectory);
    const FolderListing thumbnails = m_files.ListThumbnails();
    size_t listed = 0;
    for (size_t index = 0; index < shots.size(); ++index)
    {
        const RowState& state = states[index];
        // A shot without metadata is not listed.
        if (!state.hasMetadata)
            continue;
        ShotInfo& shot = shots[index];
        shot.ThumbnailPath = m_files.FindThumbnailFile(shot.GlobalClipID, &thumbnails);
        shot.IsCombined = !shot.CombinedFilePath.empty() &&
                          m_pFileOperation->IsExistFile(shot.CombinedFilePath.c_str()) == S_OK;
        shot.Status = records.AreClipFilesThere(index, downloads) ? ListStatus(state.combine, state.transcode)
                                                                  : ShotStatus::Error;
        shot.IsTranscoded = !state.transcodedFile.empty() &&
                            m_pFileOperation->IsExistFile(state.transcodedFile.c_str()) == S_OK;
        if (listed != index)
            shots[listed] = std::move(shot);
        ++listed;
    }
    shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(listed), shots.end());
    m_pViewController->SetDownloadShotList(std::move(shots));
    return S_OK;
}

// A shot that has just finished downloading; no clip or transcode check.
HRESULT DownloadedShotList::GetShotInfo(IProxyDownloadShotData* pRow, ShotInfo& shot)
{
    const std::string downloadDirectory = m_files.DownloadDirectory();
    FillHead(pRow, downloadDirectory, shot);
    shot.ThumbnailPath = m_files.FindThumbnailFile(shot.GlobalClipID, nullptr);
    ComPtr<IProxyMetadata> pMetadata;
    if (m_pRepository->GetMetadata(pRow->ShotID(), &pMetadata) == S_OK && pMetadata)
        shot.Metadata = ShotMetadataConversion::FromRecord(pMetadata);
    if (!shot.CombinedFilePath.empty())
    {
        shot.Status = m_pFileOperation->IsExistFile(shot.CombinedFilePath.c_str()) == S_OK
                          ? ShotStatus::Combined
                          : ShotStatus::Error;
        return S_OK;
    }
    if (pRow->Status() == StoredStatus::Combining)
        shot.Status = ShotStatus::Combining;
    else if (pRow->Status() == StoredStatus::Combined)
        shot.Status = ShotStatus::Combined;
    return S_OK;
}

} // namespace Trellick
