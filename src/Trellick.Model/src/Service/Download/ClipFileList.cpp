#include "Service/Download/ClipFileList.h"

#include <strings.h>

#include <algorithm>
#include <mutex>

#include "Path.h"
#include "Service/Download/DownloadRequests.h"
#include "Service/Download/ServiceOutage.h"
#include "Service/ClipCheck/ShotSuspension.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IFileEntryElement.h"
#include "ZephrantUtil.h"
#include "appfw/net/NetworkErrors.h"
#include "util/String.h"

namespace Trellick::Model::Service {

using Trellick::Model::Repository::ClipStatus;
using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IRepositoryDataList;
using Trellick::Model::Repository::ProxyClipDataProperty;

namespace {

constexpr int kFileListRetryMs = 1000;
// The tries of a clip's file list in one run. When all of them fail, the run
// ends as they tell: a clip that the service no longer has (404 or 410 each
// time) is given up and its shot suspended; nothing that answered at all is
// the service's or the network's failure; any other answer (503 for ever) is
// the clip's own failure, which waits its pause like a failed transfer.
constexpr int kFileListTries = 3;

bool IsPresent(Trellick::SDK::IFileEntryElement* pEntry)
{
    return pEntry != nullptr && pEntry->GetContentSrc() != nullptr && *pEntry->GetContentSrc() != '\0';
}

// Whether a file's address is one that is fetched: http or https only, never
// a file of this machine or another kind of address.
bool IsHttpUrl(const std::string& url)
{
    const size_t separator = url.find("://");
    if (separator == std::string::npos)
        return false;
    const std::string scheme = url.substr(0, separator);
    return strcasecmp(scheme.c_str(), "http") == 0 || strcasecmp(scheme.c_str(), "https") == 0;
}

// What makes two clips' files collide: the clip folder and the file name
// without its extension (the clip's video, document, icon and side file all
// carry that name), compared ignoring ASCII case as a case-blind disk would.
std::string FileNameKey(const std::string& relativePath)
{
    const size_t slash = relativePath.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? relativePath : relativePath.substr(slash + 1);
    const size_t contents = relativePath.rfind("/CONTENTS/");
    const std::string clipFolder = contents == std::string::npos ? std::string() : relativePath.substr(0, contents);
    std::string key = clipFolder + "/" + fileName.substr(0, fileName.find_last_of('.'));
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// path with its file name (up to the extension) replaced by name.
std::string WithFileName(const std::string& path, const std::string& name)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                      ? std::string()
                                      : path.substr(dot);
    return folder + name + extension;
}

// Serialises the choice of a clip's file name with its recording in the
// Clip row, across every downloader of the process.
std::mutex& FileNameMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

ClipFileList::ClipFileList(Trellick::Model::Repository::IProxyRepository* pRepository,
                           Trellick::SDK::IWebService* pWebService, ClipTask& task,
                           const ClipDownloadState& identity, appfw::logging::LoggerHelper& log)
    : m_pRepository(pRepository), m_pWebService(pWebService), m_task(task), m_identity(identity), m_log(log)
{
}

HRESULT ClipFileList::ClaimVideoPath(IProxyClipData* pClip, std::vector<ClipFile>& files)
{
    const auto video = std::find_if(files.begin(), files.end(), [](const ClipFile& f) { return f.IsVideo(); });
    if (video == files.end())
        return S_OK;
    const ClipDownloadState& state = m_identity;

    std::lock_guard<std::mutex> lock(FileNameMutex());
    const std::string key = FileNameKey(video->filePath);
    bool taken = false;
    for (const ClipStatus status : {ClipStatus::None, ClipStatus::Downloading, ClipStatus::Downloaded})
    {
        ComPtr<IRepositoryDataList> pClips;
        const HRESULT hr = m_pRepository->GetClips(status, &pClips);
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to get clip database.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                      static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
            return hr;
        }
        for (int i = 0; !taken && i < pClips->GetCount(); ++i)
        {
            ComPtr<IProxyClipData> pOther;
            if (pClips->GetAt(i) == nullptr ||
                FAILED(pClips->GetAt(i)->QueryInterface(Trellick::Model::Repository::IID_IProxyClipData,
                                                        reinterpret_cast<void**>(&pOther))))
                continue;
            const std::string otherPath = pOther->AssetPath();
            taken = pOther->Id() != pClip->Id() && !otherPath.empty() && FileNameKey(otherPath) == key;
        }
    }
    if (taken)
    {
        // Two cameras named their clips alike: this clip's files get the clip
        // number in their name, so that neither clip touches the other's files.
        const std::string name =
            util::Path::toFolderName(pClip->ClipName()) + "_" + std::to_string(state.clipNumber);
        for (ClipFile& file : files)
            file.filePath = WithFileName(file.filePath, name);
        LOG_WARN(m_log, "Clip file name is taken by another clip. : Shot=%lld(%d), Clip=%lld(%d), FileName=%s",
                 state.shotId, state.shotNumber, state.clipId, state.clipNumber, video->filePath.c_str());
    }

    pClip->SetAssetPath(video->filePath.c_str());
    const ProxyClipDataProperty property = ProxyClipDataProperty::AssetPath;
    const HRESULT hr = m_pRepository->UpdateClip(pClip->Id(), pClip, &property, 1);
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update asset path.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d), FileName=%s",
                  static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber,
                  video->filePath.c_str());
    return hr;
}

HRESULT ClipFileList::CreateDownloadDirectory(const std::string& root, const std::string& shotDirectory,
                                              std::string& clipFolder)
{
    clipFolder.clear();
    // The shot's folder names come from the service: a path that would
    // leave the download directory is refused.
    if (!ZephrantUtil::IsContainedPath(shotDirectory))
    {
        LOG_ERROR(m_log, "Failed to create directory.(0x%08X) : %s", static_cast<unsigned>(E_INVALIDARG),
                  shotDirectory.c_str());
        return E_INVALIDARG;
    }
    const std::string relative = util::Path::combine(shotDirectory, "original");
    const std::string folder = util::Path::combine(root, relative);

    std::shared_ptr<appfw::io::IFileOperation> pFiles;
    try
    {
        pFiles = Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
    }
    catch (const std::exception&)
    {
        LOG_ERROR(m_log, "Failed to create directory.(0x%08X) : %s", static_cast<unsigned>(E_FAIL), folder.c_str());
        return E_FAIL;
    }
    const std::string folders[] = {folder,
                                   util::Path::combine(folder, "CONTENTS"),
                                   ZephrantUtil::GetAudioFolderPath(folder),
                                   ZephrantUtil::GetAvclipFolderPath(folder),
                                   ZephrantUtil::GetClipFolderPath(folder),
                                   ZephrantUtil::GetIconFolderPath(folder),
                                   ZephrantUtil::GetProxyFolderPath(folder),
                                   ZephrantUtil::GetVideoFolderPath(folder),
                                   ZephrantUtil::GetVoiceFolderPath(folder)};
    for (const std::string& path : folders)
    {
        const HRESULT hr = pFiles->CreateDirectory(path.c_str());
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to create directory.(0x%08X) : %s", static_cast<unsigned>(hr), path.c_str());
            return hr;
        }
    }
    clipFolder = relative;
    return S_OK;
}

HRESULT ClipFileList::GetDownloadFiles(const std::string& clipFolder, int clipNumber, IProxyClipData* pClip,
                                       const std::string& format, std::vector<ClipFile>& files)
{
    files.clear();
    ComPtr<Trellick::SDK::IClipFilesElement> pReply;
    DownloadRequests requests(m_pWebService, [this] { return m_task.IsStopRequested(); });
    bool allGone = true;
    bool noneAnswered = true;
    for (int tries = 1;; ++tries)
    {
        if (m_task.IsStopRequested())
            return S_FALSE;
        const HRESULT hr = requests.GetClipFiles(clipNumber, &pReply, nullptr);
        if (SUCCEEDED(hr) && pReply)
            break;
        if (m_task.IsStopRequested())
            return S_FALSE;
        LOG_WARN(m_log, "Failed to get clip files from Zephrant server.(0x%08X) : ClipNumber=%d",
                 static_cast<unsigned>(hr), clipNumber);
        pReply.Reset();
        // The account refused is no failure of this clip: asking again would
        // offer the refused password again.
        if (hr == appfw::net::AFW_NETWORK_E_AUTHENTICATION_REQUIRED)
            return hr;
        allGone = allGone &&
                  (hr == appfw::net::AFW_NETWORK_E_CONTENT_NOT_FOUND || hr == appfw::net::AFW_NETWORK_E_CONTENT_GONE);
        noneAnswered = noneAnswered && ServiceOutage::Is(hr);
        if (tries < kFileListTries)
        {
            if (hr != appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT && !m_task.Sleep(kFileListRetryMs))
                return S_FALSE;
            continue;
        }
        if (noneAnswered)
            return hr;
        const ClipDownloadState& state = m_identity;
        if (allGone)
        {
            // The shot's outcome alone: the network works, so the result
            // names the missing content, not the request's code.
            LOG_ERROR(m_log,
                      "Clip is no longer on Zephrant server; its shot is suspended.(0x%08X) : "
                      "Shot=%lld(%d), Clip=%lld(%d)",
                      static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
            ShotSuspension::Suspend(m_pRepository, pClip->ShotID());
            return MODEL_E_NOT_FOUND;
        }
        LOG_WARN(m_log,
                 "Clip files cannot be read; the clip is tried again later.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                 static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
        return E_FAIL;
    }

    const std::string name = pClip->ClipName();
    Trellick::SDK::IFileEntryElement* pClipEntry = pReply->GetClip();
    Trellick::SDK::IFileEntryElement* pIcon = pReply->GetIcon();
    const auto addIcon = [&]() {
        if (!IsPresent(pIcon) || pIcon->GetContentType() == nullptr || *pIcon->GetContentType() == '\0')
            return;
        const std::string path = ZephrantUtil::GetIconFilePath(clipFolder, name, pIcon->GetContentType());
        // An icon of a kind without a known extension is left out; the clip needs none.
        if (path.empty())
            LOG_WARN(m_log, "Icon of unknown type skipped. : ClipNumber=%d, ContentType=%s", clipNumber,
                     pIcon->GetContentType());
        else
            files.push_back({2, pIcon->GetContentSrc(), path});
    };
    if (IsPresent(pReply->GetProxy()))
    {
        if (!IsPresent(pClipEntry))
            return S_OK;
        files.push_back({1, pClipEntry->GetContentSrc(), ZephrantUtil::GetClipFilePath(clipFolder, name)});
        addIcon();
        if (IsPresent(pReply->GetBin()))
            files.push_back({3, pReply->GetBin()->GetContentSrc(), ZephrantUtil::GetBinFilePath(clipFolder, name)});
        files.push_back(
            {4, pReply->GetProxy()->GetContentSrc(), ZephrantUtil::GetProxyFilePath(clipFolder, name, format)});
    }
    else if (IsPresent(pReply->GetVideo()) && IsPresent(pClipEntry))
    {
        files.push_back({1, pClipEntry->GetContentSrc(), ZephrantUtil::GetClipFilePath(clipFolder, name)});
        addIcon();
        files.push_back(
            {5, pReply->GetVideo()->GetContentSrc(), ZephrantUtil::GetAvclipFilePath(clipFolder, name, format)});
    }
    // A list that names an address of another kind is refused whole: the
    // clip is one whose files cannot be fetched.
    const auto refused =
        std::find_if(files.begin(), files.end(), [](const ClipFile& f) { return !IsHttpUrl(f.url); });
    if (refused != files.end())
    {
        LOG_ERROR(m_log, "File URL is neither http nor https. : ClipNumber=%d, URL=%s", clipNumber,
                  refused->url.c_str());
        files.clear();
    }
    // A clip name that gives no file name leaves nothing to download into.
    if (std::any_of(files.begin(), files.end(), [](const ClipFile& f) { return f.filePath.empty(); }))
    {
        LOG_ERROR(m_log, "Clip name is no file name. : ClipNumber=%d, ClipName=%s", clipNumber, name.c_str());
        files.clear();
    }
    return S_OK;
}

} // namespace Trellick::Model::Service
