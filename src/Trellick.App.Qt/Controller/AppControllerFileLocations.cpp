/*
 * Works out where the files of a shot lie, from stored rows and the configured download directory.
 * Requests by shot number go through the shot's name to its clip rows, and requests by shot ID go
 * to the downloaded-shot row. Results keep three cases apart: S_OK with a path, S_FALSE when the
 * row exists but has nothing to point to, and an error code when the lookup fails or finds
 * nothing. Callers should look at the code before they use the path.
 */
#include "Controller/AppController.h"
#include "Controller/Records/RepositoryRecords.h"
#include "Path.h"
#include "Settings/Config.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "util/String.h"

using namespace Trellick;
using appfw::config::ConfigurationHelper;
using Trellick::Configuration::Config;
using Trellick::Model::Repository::ClipStatus;
using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyDownloadShotData;
using Trellick::Model::Repository::IProxyShotData;
using Trellick::Model::Repository::IRepositoryDataList;

// Every path is the download directory joined with the relative paths that the
// download, combine and transcode services store. Nothing here creates, checks
// or removes a folder, apart from the existence test of the log folder.

HRESULT AppController::FindShotClips(int shotNumber, const std::string& url, ComPtr<IRepositoryDataList>& clips)
{
    // Shots are stored under a name made from the server URL and the number, so the same number
    // under another URL is another shot. A changed URL setting makes earlier shots unfindable by
    // number.
    const std::string name =
        Model::Repository::RepositoryUtil::MakeProxyShotName(url.c_str(), std::to_string(shotNumber).c_str());
    ComPtr<IProxyShotData> pShot;
    HRESULT hr = m_pRepository->GetShot(name.c_str(), &pShot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to query shot.(0x%08X) : ShotName=%s", static_cast<unsigned>(hr), name.c_str());
        return hr;
    }
    // The lookup can succeed without a shot; that becomes MODEL_E_NOT_FOUND, so that the callers,
    // which test with FAILED, do not go on to read clips.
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
    // Other success codes are folded into S_OK, and the list may still be null, which is why both
    // callers test the pointer in their loops.
    return S_OK;
}

HRESULT AppController::FindDownloadShot(int shotId, ComPtr<IProxyDownloadShotData>& row)
{
    const HRESULT hr = m_pRepository->GetDownloadShot(static_cast<long long>(shotId), &row);
    if (FAILED(hr))
        return hr;
    // S_OK from here promises a row that is not null; the callers use it without a further test.
    return hr == S_OK && row ? S_OK : MODEL_E_NOT_FOUND;
}

HRESULT AppController::GetDownloadedClipFiles(int shotNumber, std::vector<std::string>& files)
{
    // Emptied before anything can fail, so a caller never sees the files of an earlier call. A
    // shot with no downloaded clips gives S_OK and an empty list.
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
        // Clips in other states are skipped, since their files may be missing or incomplete. The
        // paths are built from the rows and not looked up on disk.
        if (pClip && pClip->Status() == ClipStatus::Downloaded)
            files.push_back(util::Path::combine(downloadDirectory, TextOf(pClip->AssetPath())));
    }
    return S_OK;
}

// The folder of the first clip file that has a path, whatever its state.
HRESULT AppController::GetDownloadedDirPath(int shotNumber, std::string& path)
{
    ComPtr<IRepositoryDataList> pClips;
    const HRESULT hr = FindShotClips(shotNumber, GetNetworkSettings().URL, pClips);
    if (FAILED(hr))
        return hr;
    for (int index = 0; pClips && index < pClips->GetCount(); ++index)
    {
        ComPtr<IProxyClipData> pClip = RecordAt<IProxyClipData>(pClips, index, Model::Repository::IID_IProxyClipData);
        const std::string assetPath = pClip ? TextOf(pClip->AssetPath()) : std::string();
        if (assetPath.empty())
            continue;
        const std::vector<std::string> parts = util::String::split(assetPath, '/');
        std::string folder = GetAppSettings().DownloadDirectoryPath;
        // Drops the last part, the file name, and joins the rest. For "a/b/c.mxf" there are three
        // parts, so the loop takes "a" and "b" and the result is that folder under the download
        // directory; for "c.mxf" it does not run and the directory itself is the result. Written
        // as part + 1 < size because size - 1 would wrap around for an empty list.
        for (size_t part = 0; part + 1 < parts.size(); ++part)
            folder = util::Path::combine(folder, parts[part]);
        path = folder;
        return S_OK;
    }
    return S_FALSE;
}

std::string AppController::GetShotFolder(IProxyDownloadShotData* pRow, const std::string& downloadDirectory,
                                         const char* subfolder)
{
    const std::string folder = util::Path::combine(downloadDirectory, TextOf(pRow->AssetPath()));
    // A null subfolder stands for the shot's own folder. The row must not be null.
    return subfolder != nullptr ? util::Path::combine(folder, subfolder) : folder;
}

HRESULT AppController::GetDownloadShotFolder(int shotId, const char* subfolder, std::string& path)
{
    ComPtr<IProxyDownloadShotData> pRow;
    const HRESULT hr = FindDownloadShot(shotId, pRow);
    if (FAILED(hr))
        return hr;
    // A row without an asset path has no folder: joining it anyway would name the download
    // directory itself as the shot's folder. The caller's path is left as it was.
    if (pRow->AssetPath() == nullptr)
        return S_FALSE;
    path = GetShotFolder(pRow, GetAppSettings().DownloadDirectoryPath, subfolder);
    return S_OK;
}

HRESULT AppController::GetCombinedDirPath(int shotId, std::string& path)
{
    return GetDownloadShotFolder(shotId, nullptr, path);
}

HRESULT AppController::GetCombinedShotPath(int shotId, std::string& path)
{
    ComPtr<IProxyDownloadShotData> pRow;
    const HRESULT hr = FindDownloadShot(shotId, pRow);
    if (FAILED(hr))
        return hr;
    const std::string combined = GetCombinedFilePath(pRow, GetAppSettings().DownloadDirectoryPath);
    // Empty covers a shot that is not combined as well as one that lacks a folder or a file name.
    // The path is assigned only on success, and the file may still be absent from disk.
    if (combined.empty())
        return S_FALSE;
    path = combined;
    return S_OK;
}

HRESULT AppController::GetTranscodedDirPath(int shotId, std::string& path)
{
    return GetDownloadShotFolder(shotId, kTranscodeFolder, path);
}

HRESULT AppController::GetTranscodedShotPath(int shotId, std::string& path)
{
    ComPtr<IProxyDownloadShotData> pRow;
    const HRESULT hr = FindDownloadShot(shotId, pRow);
    if (FAILED(hr))
        return hr;
    return GetTranscodedShotPath(pRow, GetAppSettings().DownloadDirectoryPath, path);
}

// The first listed name that carries the configured format's extension; without
// one the path is left at the "transcode" folder.
HRESULT AppController::GetTranscodedShotPath(IProxyDownloadShotData* pRow, const std::string& downloadDirectory,
                                             std::string& path)
{
    const std::string extension = GetTranscodeExtension(GetConfiguredTransType());
    const std::string names = TextOf(pRow->TranscodeFileName());
    if (pRow->AssetPath() == nullptr || names.empty())
        return S_FALSE;
    path = GetShotFolder(pRow, downloadDirectory, kTranscodeFolder);
    // TranscodeFileName can list several names separated by commas, one shot having files in more
    // than one format. If the extension were ".mp4", "x.mov,x.mp4" would skip the first name and
    // give x.mp4 in the transcode folder.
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

HRESULT AppController::GetLogFolder(std::string& path)
{
    const std::string folder = util::Path::combine(m_controllerSettings.DataDirectory, "log");
    // The path is handed out only when the folder is there, so S_FALSE leaves the caller's string
    // unchanged, for example before anything has been logged.
    if (m_pFileOperation->IsExistFile(folder.c_str()) != S_OK)
        return S_FALSE;
    path = folder;
    return S_OK;
}
