/*
 * Turns what the repository stores about a shot into paths on disk. Queries by shot number build a
 * shot name, find its row and walk its clip records; queries by shot ID load the download row and
 * join its AssetPath to the download directory. The row-based helpers take a row the caller
 * already holds, so a walk over many rows needs no further query. Results travel through out
 * parameters: a failed lookup returns its error code, while S_FALSE means the row was found but
 * tells of no such path. Callers therefore compare with S_OK before they use a path.
 */
#include "Controller/Files/DownloadedShotFiles.h"

#include <QFileInfo>

#include "Controller/Records/RepositoryRecords.h"
#include "Controller/TranscodeFormat.h"
#include "Path.h"
#include "Settings/Config.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "util/String.h"

namespace Trellick {

using appfw::config::ConfigurationHelper;
using Trellick::Configuration::Config;
using Trellick::Model::Repository::ClipStatus;
using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyDownloadShotData;
using Trellick::Model::Repository::IProxyShotData;
using Trellick::Model::Repository::IRepositoryDataList;
using StoredStatus = Trellick::Model::Repository::ShotStatus;
using Trellick::Model::Service::TransType;

std::string DownloadedShotFiles::DownloadDirectory() const
{
    // The lambda returns a std::string by value, so the caller gets its own copy of this one field
    // and not a reference into the settings.
    return m_appSettings.Read([](const AppSettings& settings) { return settings.DownloadDirectoryPath; });
}

TransType DownloadedShotFiles::ConfiguredFormat() const
{
    return m_appSettings.Read(
        [](const AppSettings& settings) { return TranscodeFormat::OfSetting(settings.TranscodeType); });
}

// The lookup goes by a name made from the URL and the number, so the same number under another URL
// is another shot. The URL is a parameter because the two callers take it from different places:
// GetDownloadedClipFiles from the configuration, GetDownloadedDirPath from the network settings.
HRESULT DownloadedShotFiles::FindShotClips(int shotNumber, const std::string& url, ComPtr<IRepositoryDataList>& clips)
{
    const std::string name =
        Model::Repository::RepositoryUtil::MakeProxyShotName(url.c_str(), std::to_string(shotNumber).c_str());
    ComPtr<IProxyShotData> pShot;
    HRESULT hr = m_pRepository->GetShot(name.c_str(), &pShot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to query shot.(0x%08X) : ShotName=%s", static_cast<unsigned>(hr), name.c_str());
        return hr;
    }
    // A query can succeed without a row. That case becomes a failure code here, so the callers'
    // FAILED test is enough to stop them before they read clips.
    if (hr != S_OK || !pShot)
    {
        LOG_ERROR(m_logger, "Not found shot. : ShotName=%s", name.c_str());
        return MODEL_E_NOT_FOUND;
    }
    hr = m_pRepository->GetClips(pShot->Id(), &clips);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to query clips.(0x%08X) : ShotName=%s, ShotID=%lld", static_cast<unsigned>(hr),
                  name.c_str(), pShot->Id());
        return hr;
    }
    // Other success codes of GetClips are flattened to S_OK, and the list itself is not tested;
    // this is why the callers' loops check pClips before they ask for its count.
    return S_OK;
}

HRESULT DownloadedShotFiles::FindDownloadShot(int shotId, ComPtr<IProxyDownloadShotData>& row)
{
    const HRESULT hr = m_pRepository->GetDownloadShot(static_cast<long long>(shotId), &row);
    if (FAILED(hr))
        return hr;
    // The condition groups as (hr == S_OK && row), so S_OK guarantees a row. The callers rely on
    // this and use the row without a null test of their own.
    return hr == S_OK && row ? S_OK : MODEL_E_NOT_FOUND;
}

HRESULT DownloadedShotFiles::GetDownloadedClipFiles(int shotNumber, std::vector<std::string>& files)
{
    // Cleared before the lookup, so a failure leaves an empty list and not the files of an earlier
    // call.
    files.clear();
    appfw::config::IConfiguration* pConfiguration = Config::Target.Get();
    const std::string url = ConfigurationHelper::GetValue<std::string>(pConfiguration, "Network.Zephrant.URL");
    const std::string downloadDirectory =
        ConfigurationHelper::GetValue<std::string>(pConfiguration, "Local.Download.DirectoryPath");
    ComPtr<IRepositoryDataList> pClips;
    const HRESULT hr = FindShotClips(shotNumber, url, pClips);
    if (FAILED(hr))
        return hr;
    for (int index = 0; pClips && index < pClips->GetCount(); ++index)
    {
        ComPtr<IProxyClipData> pClip = RecordAt<IProxyClipData>(pClips, index, Model::Repository::IID_IProxyClipData);
        // Clips in another state are skipped, so the list may be shorter than the shot's clip
        // count, or empty with S_OK.
        if (pClip && pClip->Status() == ClipStatus::Downloaded)
            files.push_back(util::Path::combine(downloadDirectory, TextOf(pClip->AssetPath())));
    }
    return S_OK;
}

// The folder of the first clip file that has a path, whatever its state.
HRESULT DownloadedShotFiles::GetDownloadedDirPath(int shotNumber, std::string& path)
{
    ComPtr<IRepositoryDataList> pClips;
    const HRESULT hr = FindShotClips(shotNumber, m_networkSettings.Get().URL, pClips);
    if (FAILED(hr))
        return hr;
    // The first clip with a path decides the folder, and the later ones are not looked at. When no
    // clip has one, the loop ends in S_FALSE and the caller's path stays as it was.
    for (int index = 0; pClips && index < pClips->GetCount(); ++index)
    {
        ComPtr<IProxyClipData> pClip = RecordAt<IProxyClipData>(pClips, index, Model::Repository::IID_IProxyClipData);
        const std::string assetPath = pClip ? TextOf(pClip->AssetPath()) : std::string();
        if (assetPath.empty())
            continue;
        const std::vector<std::string> parts = util::String::split(assetPath, '/');
        std::string folder = DownloadDirectory();
        // The last part is the file name and is left out: "a/b/c.mp4" adds "a" and "b" to the
        // download directory. A path without "/" gives the download directory itself. Writing part
        // + 1 < size() instead of part < size() - 1 keeps an empty list from wrapping round to a
        // huge bound.
        for (size_t part = 0; part + 1 < parts.size(); ++part)
            folder = util::Path::combine(folder, parts[part]);
        path = folder;
        return S_OK;
    }
    return S_FALSE;
}

std::string DownloadedShotFiles::GetShotFolder(IProxyDownloadShotData* pRow, const std::string& downloadDirectory,
                                               const char* subfolder)
{
    // With the directory "/dl", the AssetPath "s/12" and the sub-folder "transcode" the result is
    // "/dl/s/12/transcode"; a null sub-folder stops at "/dl/s/12".
    const std::string folder = util::Path::combine(downloadDirectory, TextOf(pRow->AssetPath()));
    return subfolder != nullptr ? util::Path::combine(folder, subfolder) : folder;
}

HRESULT DownloadedShotFiles::GetDownloadShotFolder(int shotId, const char* subfolder, std::string& path)
{
    ComPtr<IProxyDownloadShotData> pRow;
    const HRESULT hr = FindDownloadShot(shotId, pRow);
    if (FAILED(hr))
        return hr;
    // Tested before the folder is built, so path is left untouched for a row that names no folder.
    if (pRow->AssetPath() == nullptr)
        return S_FALSE;
    path = GetShotFolder(pRow, DownloadDirectory(), subfolder);
    return S_OK;
}

HRESULT DownloadedShotFiles::GetCombinedDirPath(int shotId, std::string& path)
{
    return GetDownloadShotFolder(shotId, nullptr, path);
}

HRESULT DownloadedShotFiles::GetCombinedShotPath(int shotId, std::string& path)
{
    ComPtr<IProxyDownloadShotData> pRow;
    const HRESULT hr = FindDownloadShot(shotId, pRow);
    if (FAILED(hr))
        return hr;
    const std::string combined = GetCombinedFilePath(pRow, DownloadDirectory());
    // Empty stands for a row that is not combined or lacks a folder or file name. A path that is
    // returned comes from the row alone; whether the file is on disk is for IsCombinedFileExisting
    // to tell.
    if (combined.empty())
        return S_FALSE;
    path = combined;
    return S_OK;
}

HRESULT DownloadedShotFiles::GetTranscodedDirPath(int shotId, std::string& path)
{
    return GetDownloadShotFolder(shotId, kTranscodeFolder, path);
}

HRESULT DownloadedShotFiles::GetTranscodedShotPath(int shotId, std::string& path)
{
    ComPtr<IProxyDownloadShotData> pRow;
    const HRESULT hr = FindDownloadShot(shotId, pRow);
    if (FAILED(hr))
        return hr;
    // The S_FALSE of the row overload is passed on unchanged, and path may then hold the transcode
    // folder instead of a file.
    return GetTranscodedShotPath(pRow, DownloadDirectory(), path);
}

// The first listed name that carries the configured format's extension; without
// one the path is left at the "transcode" folder.
HRESULT DownloadedShotFiles::GetTranscodedShotPath(IProxyDownloadShotData* pRow, const std::string& downloadDirectory,
                                                   std::string& path)
{
    const std::string extension = GetTranscodeExtension(ConfiguredFormat());
    const std::string names = TextOf(pRow->TranscodeFileName());
    // This S_FALSE comes before path is assigned, unlike the one at the end, which leaves the
    // folder in it.
    if (pRow->AssetPath() == nullptr || names.empty())
        return S_FALSE;
    path = GetShotFolder(pRow, downloadDirectory, kTranscodeFolder);
    // With the names "a.m3u8,a.mp4" and MP4 configured, the first name lacks ".mp4" and is passed
    // over, and the second gives the path "transcode/a.mp4" below the shot's folder.
    for (const std::string& name : util::String::split(names, ","))
    {
        if (name.find(extension) != std::string::npos)
        {
            path = util::Path::combine(path, name);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT DownloadedShotFiles::GetLogFolder(std::string& path)
{
    const std::string folder = util::Path::combine(m_directories.DataDirectory, "log");
    // IsExistFile answers for anything at the path, so it finds a folder as well.
    if (m_pFileOperation->IsExistFile(folder.c_str()) != S_OK)
        return S_FALSE;
    path = folder;
    return S_OK;
}

std::string DownloadedShotFiles::GetCombinedFilePath(IProxyDownloadShotData* pRow, const std::string& downloadDirectory)
{
    // The status comes first because a file name on its own does not prove that combining has
    // finished. The FileName test also covers the join below, which passes the row's pointer on
    // directly.
    if (pRow->Status() != StoredStatus::Combined || pRow->AssetPath() == nullptr || TextOf(pRow->FileName()).empty())
        return std::string();
    return util::Path::combine(GetShotFolder(pRow, downloadDirectory, nullptr), pRow->FileName());
}

bool DownloadedShotFiles::IsCombinedFileExisting(IProxyDownloadShotData* pRow, const std::string& downloadDirectory)
{
    const std::string path = GetCombinedFilePath(pRow, downloadDirectory);
    // Compared with S_OK because S_FALSE is a success code too and would pass a SUCCEEDED test.
    return !path.empty() && m_pFileOperation->IsExistFile(path.c_str()) == S_OK;
}

// The transcoded file of the configured format the row tells of; empty when
// it tells of none.
std::string DownloadedShotFiles::GetTranscodedFileToFind(IProxyDownloadShotData* pRow,
                                                         const std::string& downloadDirectory)
{
    // The settings are read only for a row with transcoded files.
    const char* names = pRow->TranscodeFileName();
    if (pRow->AssetPath() == nullptr || names == nullptr || *names == '\0')
        return std::string();
    // The row's TranscodeType is a mask with a bit for a format, so one row can tell of several
    // transcoded files.
    const int formatBit = static_cast<int>(ConfiguredFormat());
    std::string path;
    // The mask and the list of names must both tell of the format. The result code has to be
    // tested, not just the path: on S_FALSE the path may hold the transcode folder, which would
    // then pass for an existing file.
    if ((pRow->TranscodeType() & formatBit) == 0 || GetTranscodedShotPath(pRow, downloadDirectory, path) != S_OK)
        return std::string();
    return path;
}

bool DownloadedShotFiles::IsTranscodedFileExisting(IProxyDownloadShotData* pRow)
{
    const std::string path = GetTranscodedFileToFind(pRow, DownloadDirectory());
    return !path.empty() && m_pFileOperation->IsExistFile(path.c_str()) == S_OK;
}

// A file that is a link is looked at as the full path would be (it must lead
// inside the thumbnail folder).
std::string DownloadedShotFiles::FindThumbnailFile(const std::string& globalClipId, const FolderListing* pThumbnails)
{
    // The order sets the preference: a ".jpg" wins over a ".bmp" or ".png" of the same clip.
    for (const char* extension : {".jpg", ".bmp", ".png"})
    {
        const std::string name = globalClipId + extension;
        if (pThumbnails != nullptr && pThumbnails->IsRead())
        {
            // The listing holds names as they are on disk, so the name needs the same conversion
            // as in GetThumbnailFilePath before it is looked up.
            const std::string safeName = util::Path::toFolderName(name);
            bool isLink = false;
            if (safeName.empty() || !pThumbnails->Has(safeName, &isLink))
                continue;
            // A plain entry is answered from memory. A link falls through to the full path test
            // below, as does the case where the listing is missing or could not be read.
            if (!isLink)
                return util::Path::combine(m_directories.ThumbnailDirectory, safeName);
        }
        const std::string path = GetThumbnailFilePath(name);
        if (!path.empty() && m_pFileOperation->IsExistFile(path.c_str()) == S_OK)
            return path;
    }
    return std::string();
}

// Names come from the service: made one plain file name and kept inside the
// thumbnail directory, as the thumbnail download manager stores them. A plain
// name (no "/", no leading dot) lies inside the directory unless the file
// there is a link that leads elsewhere; only a link has the paths resolved,
// a walk of every folder of both that the downloaded list made three times a shot.
std::string DownloadedShotFiles::GetThumbnailFilePath(const std::string& name)
{
    const std::string safeName = util::Path::toFolderName(name);
    if (safeName.empty())
        return std::string();
    const std::string& directory = m_directories.ThumbnailDirectory;
    const std::string path = util::Path::combine(directory, safeName);
    if (!QFileInfo(QString::fromStdString(path)).isSymLink())
        return path;
    return util::Path::isInside(directory, path) ? path : std::string();
}

const char* DownloadedShotFiles::GetTranscodeExtension(TransType format)
{
    switch (format)
    {
    case TransType::MXF: return ".mxf";
    case TransType::MP4: return ".mp4";
    // The fallback keeps the result from being null, which GetTranscodedShotPath needs to build a
    // std::string from it.
    default: return ".m3u8";
    }
}

} // namespace Trellick
