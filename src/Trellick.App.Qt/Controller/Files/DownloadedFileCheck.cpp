#include "Controller/Files/DownloadedFileCheck.h"

#include <QFile>
#include <QTextStream>

#include "Controller/Files/FolderProbe.h"
#include "Controller/Records/DownloadedClipPaths.h"
#include "Controller/Records/RepositoryRecords.h"
#include "ModelUtil.h"
#include "Path.h"
#include "util/String.h"

namespace Trellick {

using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyDownloadShotData;
using Trellick::Model::Repository::IRepositoryDataList;
using Trellick::Model::Service::TransType;

// HLS: the playlist opens and every segment it names is in the shot's
// transcode folder; MP4: the file is there; anything else is not usable.
bool DownloadedFileCheck::IsTranscodedOutputUsable(IProxyDownloadShotData* pRow, const std::string& transcodedPath,
                                                   const std::string& downloadDirectory)
{
    const TransType format = m_files.ConfiguredFormat();
    if ((pRow->TranscodeType() & static_cast<int>(format)) == 0)
        return false;
    if (format == TransType::MP4)
        return m_pFileOperation->IsExistFile(transcodedPath.c_str()) == S_OK;
    if (format != TransType::HLS || m_pFileOperation->IsExistFile(transcodedPath.c_str()) != S_OK)
        return false;
    QFile playlist(QString::fromStdString(transcodedPath));
    if (!playlist.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        LOG_WARN(m_logger, "Failed to open file. Path=%s", transcodedPath.c_str());
        return false;
    }
    const std::string folder =
        DownloadedShotFiles::GetShotFolder(pRow, downloadDirectory, DownloadedShotFiles::kTranscodeFolder);
    QTextStream lines(&playlist);
    while (!lines.atEnd())
    {
        const std::string line = lines.readLine().toStdString();
        if (line.rfind('#', 0) == 0)
            continue;
        if (m_pFileOperation->IsExistFile(util::Path::combine(folder, line).c_str()) != S_OK)
            return false;
    }
    return true;
}

// The status list is marked too when the shot belongs to the configured
// service and is not queued, downloading or suspended there again.
void DownloadedFileCheck::ReportMissingFile(IProxyDownloadShotData* pRow, bool combined, bool transcoded,
                                            bool askStatus)
{
    const std::string name = TextOf(pRow->Name());
    const std::vector<std::string> pieces = util::String::split(name, "/");
    const std::string url = m_networkSettings.Get().URL;
    int shotNumber = 0;
    const bool onStatusList = !pieces.empty() && name.find(url) != std::string::npos &&
                              Model::ModelUtil::ReadShotNumber(pieces.back().c_str(), shotNumber);
    if (onStatusList)
    {
        ShotStatus shown = ShotStatus::None;
        if (askStatus)
            m_pViewController->GetShotStatus(shotNumber, shown);
        if (shown == ShotStatus::Requested || shown == ShotStatus::Downloading || shown == ShotStatus::Suspended)
            return;
        m_pViewController->SetShotStatus(shotNumber, ShotStatus::Error);
    }
    m_pViewController->SetDownloadShotStatus(pRow->ShotID(), ShotStatus::Error, combined, transcoded);
}

// Every downloaded shot's clip locations are read at once, without records,
// and tested inside the download folder opened once; only a shot with a
// missing file has its clips and its downloaded-shot row read, and is then
// checked as its records tell (a shot whose clips cannot be read is passed
// over).
void DownloadedFileCheck::Run()
{
    DownloadedClipPaths clipPaths;
    const HRESULT hr = m_pRepository->GetDownloadShotClipPaths(&clipPaths);
    if (FAILED(hr))
    {
        LOG_WARN(m_logger, "[0x%08X] Failed to get downloaded shot list.", static_cast<unsigned>(hr));
        return;
    }
    const std::string downloadDirectory = m_files.DownloadDirectory();
    const FolderProbe downloads(downloadDirectory);
    for (const DownloadedClipPaths::Shot& shot : clipPaths.Shots())
    {
        if (clipPaths.HasMissingFile(shot, downloads))
            CheckShotClipFiles(shot.shotId, downloads, downloadDirectory);
    }
}

void DownloadedFileCheck::CheckShotClipFiles(long long shotId, const FolderProbe& downloads,
                                             const std::string& downloadDirectory)
{
    ComPtr<IRepositoryDataList> pClips;
    if (m_pRepository->GetClips(shotId, &pClips) != S_OK || !pClips)
        return;
    ComPtr<IProxyDownloadShotData> pRow;
    for (int clipIndex = 0; clipIndex < pClips->GetCount(); ++clipIndex)
    {
        ComPtr<IProxyClipData> pClip =
            RecordAt<IProxyClipData>(pClips, clipIndex, Model::Repository::IID_IProxyClipData);
        if (!pClip || downloads.IsThere(TextOf(pClip->AssetPath())))
            continue;
        if (!pRow && (m_pRepository->GetDownloadShot(shotId, &pRow) != S_OK || !pRow))
            return;

        const bool combined = m_files.IsCombinedFileExisting(pRow, downloadDirectory);
        std::string transcodedPath;
        const bool hasTranscode = pRow->AssetPath() != nullptr && !TextOf(pRow->TranscodeFileName()).empty();
        if (hasTranscode && (m_files.GetTranscodedShotPath(static_cast<int>(pRow->ShotID()), transcodedPath) != S_OK ||
                             transcodedPath.empty()))
        {
            // Without the transcoded path each further missing clip repeats the report.
            ReportMissingFile(pRow, combined, false, false);
            continue;
        }
        const bool transcoded = hasTranscode && IsTranscodedOutputUsable(pRow, transcodedPath, downloadDirectory);
        ReportMissingFile(pRow, combined, transcoded, true);
        return;
    }
}

} // namespace Trellick
