/*
 * Runs the download of one clip as an asynchronous task: SetRequest names the clip, and OnRun
 * hands it to DownloadClip, which loads the clip and shot rows, marks the clip, builds the file
 * list, fetches the files and writes the rows back. The steps talk through HRESULTs, where S_FALSE
 * stands for a cancelled or declined run and a failure code ends it. Paths in the file list and in
 * the Clip row are relative to the download directory and are joined to it just before the disk is
 * used. Identity and progress live in m_state behind m_stateMutex, so other threads can read them
 * during a run.
 */
#include "ProxyClipDownloader.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <mutex>

#include "Service/Path.h"
#include "Service/ProxyDownloadManager.h"
#include "Service/SaveDirectoryCheck.h"
#include "Service/ZephrantUtil.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IFileEntryElement.h"
#include "appfw/logging/ISetLogManager.h"
#include "appfw/net/NetworkErrors.h"
#include "util/PhysicalMemory.h"
#include "util/String.h"

// One run of a clip downloader: the checks, the folder tree, the file list,
// the files one after the other, the traffic report and the rows written last.

namespace Trellick::Model::Service {

using Trellick::Model::Repository::ClipStatus;
using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyShotData;
using Trellick::Model::Repository::IRepositoryDataList;
using Trellick::Model::Repository::ProxyClipDataProperty;
using Trellick::Model::Repository::ProxyShotDataProperty;
using Trellick::Model::Repository::RepositoryUtil;
using Trellick::Model::Repository::ShotStatus;

namespace {

// The pause between two requests for the file list; a request that timed out is repeated without
// it.
constexpr int kFileListRetryMs = 1000;
// A clip that the service no longer has (404 or 410) is asked for this often.
constexpr int kGoneClipAttempts = 3;
constexpr int kTrafficReportAttempts = 3;
// No pause follows the last attempt, so three failed reports wait twice, 1000 ms together.
constexpr int kTrafficReportPauseMs = 500;

// The Shot properties that a top clip's document describes.
constexpr ProxyShotDataProperty kDescriptionProperties[] = {
    ProxyShotDataProperty::Duration,          ProxyShotDataProperty::EditUnitVal,
    ProxyShotDataProperty::EditUnitScale,     ProxyShotDataProperty::GlobalClipID,
    ProxyShotDataProperty::GlobalShotID,      ProxyShotDataProperty::Format,
    ProxyShotDataProperty::VideoCodec,        ProxyShotDataProperty::VideoBitrate,
    ProxyShotDataProperty::FrameRateVal,      ProxyShotDataProperty::FrameRateScale,
    ProxyShotDataProperty::FrameRatePerFrame, ProxyShotDataProperty::DropFrameFlag,
    ProxyShotDataProperty::Width,             ProxyShotDataProperty::Height,
    ProxyShotDataProperty::AspectRatio,       ProxyShotDataProperty::OnScreenTimecode,
    ProxyShotDataProperty::AudioCodec,        ProxyShotDataProperty::AudioBitrate,
    ProxyShotDataProperty::SamplingRate,      ProxyShotDataProperty::Channels};

// An entry counts only with a non-empty address. The null tests have to come first, since the last
// test reads the first character of the string.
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
    // "s/original/CONTENTS/Video/A1.MP4" gives the key "s/original/a1". The folder below CONTENTS
    // is left out, so two clips collide even when their videos lie in different folders there.
    const size_t slash = relativePath.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? relativePath : relativePath.substr(slash + 1);
    const size_t contents = relativePath.rfind("/CONTENTS/");
    // Without a CONTENTS level the folder part is empty, and such paths are compared by file name
    // alone.
    const std::string clipFolder = contents == std::string::npos ? std::string() : relativePath.substr(0, contents);
    std::string key = clipFolder + "/" + fileName.substr(0, fileName.find_last_of('.'));
    // The lambda takes unsigned char because tolower is undefined for the negative values that
    // bytes outside ASCII can have as plain char.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// path with its file name (up to the extension) replaced by name.
std::string WithFileName(const std::string& path, const std::string& name)
{
    // "s/Video/A1.MP4" with the name "A1_12" gives "s/Video/A1_12.MP4".
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // A dot before the last slash belongs to a folder, as in "v1.2/clip", and must not be taken
    // for the start of an extension.
    const std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                      ? std::string()
                                      : path.substr(dot);
    return folder + name + extension;
}

// Serialises the choice of a clip's file name with its recording in the
// Clip row, across every downloader of the process.
std::mutex& FileNameMutex()
{
    // The language makes the first initialisation of a local static thread-safe, so downloaders
    // that start together still get the same mutex.
    static std::mutex mutex;
    return mutex;
}

} // namespace

ProxyClipDownloader::ProxyClipDownloader(ProxyDownloadManager& manager, const char* name)
    : AsyncTaskBase(name != nullptr ? name : "ProxyClipDownloader"), m_manager(manager)
{
    // Detach passes the reference to the raw pointer without releasing it, so the destructor owes
    // the matching Release.
    m_pWebService = manager.GetWebService().Detach();

    // The file transfers get an HTTP client of their own, made with the
    // manager's account; without an account the manager's web service carries them.
    const Trellick::SDK::NetworkSettings network = manager.GetZephrantNetworkSetting();
    if (network.userId.empty())
        return;
    try
    {
        const auto pService =
            Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<Trellick::SDK::IWebService>();
        // A service that refuses the account settings is dropped, and TransferService then falls
        // back to the manager's one.
        if (pService && SUCCEEDED(pService->SetNetworkSettings(network)))
        {
            // The raw member needs a reference of its own before pService goes out of scope; the
            // destructor gives it back.
            pService->AddRef();
            m_pTransferService = pService.get();
        }
    }
    catch (const std::exception&)
    {
        // the manager's web service carries the transfers then
    }
}

ProxyClipDownloader::~ProxyClipDownloader()
{
    // Stop comes before the releases because a run still at work uses the web services and the log
    // manager.
    Stop(-1);
    if (m_pTransferService != nullptr)
        m_pTransferService->Release();
    if (m_pWebService != nullptr)
        m_pWebService->Release();
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
}

void ProxyClipDownloader::OnSetLogManager(appfw::logging::ILogManager* pManager)
{
    // The new manager is referenced before the old one is released; otherwise setting the same
    // manager again could drop its last reference in between.
    if (pManager != nullptr)
        pManager->AddRef();
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
    m_pLogManager = pManager;
    // The transfers' web service logs where the task does.
    ComPtr<appfw::logging::ISetLogManager> pSetter;
    // A null manager is not handed on, so the transfer service then keeps whatever it was given
    // before. A service without the interface is passed over.
    if (m_pTransferService != nullptr && pManager != nullptr &&
        SUCCEEDED(m_pTransferService->QueryInterface(appfw::logging::IID_ISetLogManager,
                                                     reinterpret_cast<void**>(&pSetter))))
        pSetter->SetLogManager(pManager);
}

// The fields are stored without a lock, so they have to be set before the task is started; OnRun
// reads the clip id from here.
void ProxyClipDownloader::SetRequest(long long clipId, const std::string& uploadDate, bool resume)
{
    m_requestedClipId = clipId;
    m_uploadDate = uploadDate;
    m_resume = resume;
}

ProxyClipDownloader::State ProxyClipDownloader::GetState() const
{
    // The copy is made under the lock, so a caller gets the four ids as one SetIdentity call wrote
    // them and not a mixture of two.
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state;
}

void ProxyClipDownloader::SetIdentity(long long shotId, int shotNumber, long long clipId, int clipNumber)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.shotId = shotId;
    m_state.shotNumber = shotNumber;
    m_state.clipId = clipId;
    m_state.clipNumber = clipNumber;
}

// Replaces the whole progress value. A caller that wants to change a single field starts from the
// current value, as DownloadClip does when it finishes.
void ProxyClipDownloader::SetDownloadProgress(const DownloadProgress& progress)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.downloadProgress = progress;
}

long long ProxyClipDownloader::GetFileSize(const std::string& path)
{
    struct stat status;
    // -1 covers both a missing path and something that is no regular file, while an empty file
    // gives 0. A caller that needs content therefore tests for a size below 1.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<long long>(status.st_size);
}

bool ProxyClipDownloader::IsDirectory(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link to a directory counts as one. The mode is read only
    // after stat has succeeded, since status is not filled in otherwise.
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Trellick::SDK::IWebService* ProxyClipDownloader::TransferService() const
{
    // The pointer is borrowed: no reference is added, and the caller must not release it.
    return m_pTransferService != nullptr ? m_pTransferService : m_pWebService;
}

HRESULT ProxyClipDownloader::OnStart()
{
    // Clears what an earlier run left behind, so that GetState does not show the previous clip
    // until DownloadClip has read the new rows. -1 is the value of an id or number that is not
    // known.
    SetIdentity(-1, -1, -1, -1);
    DownloadProgress reset;
    reset.bytesPerSecond = -1;
    reset.remainSeconds = -1;
    SetDownloadProgress(reset);
    return S_OK;
}

HRESULT ProxyClipDownloader::OnStop()
{
    return S_OK;
}

HRESULT ProxyClipDownloader::OnRun()
{
    LOG_INFO(m_log, "Start clip download. : ClipID=%lld", m_requestedClipId);
    // The assignment below does not happen when DownloadClip throws, so an exception ends the run
    // as E_FAIL.
    HRESULT hr = E_FAIL;
    try
    {
        hr = DownloadClip(m_requestedClipId);
    }
    catch (const std::exception& failure)
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to download clip.(%s) : ClipID=%lld", static_cast<unsigned>(hr),
                  failure.what(), m_requestedClipId);
    }
    // Read after the run because the ids become known inside DownloadClip; a run that fails before
    // SetIdentity logs them as -1.
    const State state = GetState();
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to download clip.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)", static_cast<unsigned>(hr),
                  state.shotId, state.shotNumber, state.clipId, state.clipNumber);
    else if (hr == S_FALSE)
        LOG_INFO(m_log, "Cancel to clip download : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                 state.clipId, state.clipNumber);
    else
        LOG_INFO(m_log, "Finish to clip download : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                 state.clipId, state.clipNumber);
    return hr;
}

HRESULT ProxyClipDownloader::DownloadClip(long long clipId)
{
    // Taken once at the start, so that the paths made for the list, the transfers and the clean-up
    // all use the same download directory within a run.
    m_settings = m_manager.GetDownloadSettings();
    m_pRepository = m_manager.GetRepository();
    if (!m_pRepository || m_pWebService == nullptr)
        return MODEL_E_INVALID_STATE;

    ComPtr<IProxyClipData> pClip;
    HRESULT hr = m_pRepository->GetClip(clipId, &pClip);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query clip.(0x%08X) : ClipID=%lld", static_cast<unsigned>(hr), clipId);
        return hr;
    }
    // A query that succeeds without giving a row is treated as a clip that does not exist, apart
    // from a query that failed.
    if (!pClip)
    {
        LOG_ERROR(m_log, "Not found clip. : ClipID=%lld", clipId);
        return MODEL_E_NOT_FOUND;
    }
    ComPtr<IProxyShotData> pShot;
    hr = m_pRepository->GetShot(pClip->ShotID(), &pShot);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query shot.(0x%08X) : ShotID=%lld", static_cast<unsigned>(hr), pClip->ShotID());
        return hr;
    }
    if (!pShot)
    {
        LOG_ERROR(m_log, "Not found shot. : ShotID=%lld", pClip->ShotID());
        return MODEL_E_NOT_FOUND;
    }
    int shotNumber = -1;
    int clipNumber = -1;
    try
    {
        // The shot number is tried first; when its name cannot be read, the clip number is not
        // tried either and both stay -1.
        shotNumber = RepositoryUtil::GetProxyShotNumber(pShot->Name());
        clipNumber = RepositoryUtil::GetProxyClipNumber(pClip);
    }
    catch (const std::exception&)
    {
        // a row not named by this system: its numbers stay unknown
    }
    SetIdentity(pShot->Id(), shotNumber, pClip->Id(), clipNumber);

    // The caller goes by proceed and not by hr, because S_OK also comes back for a clip that is
    // already downloaded. Returning here leaves out CleanUp, which would reset the status and
    // delete files of a finished or a running download.
    bool proceed = false;
    hr = CheckAndMarkClip(pClip, pShot, proceed);
    if (!proceed)
        return hr;

    std::vector<DownloadFileInfo> files;
    bool shotDescribed = false;
    hr = PrepareFiles(pClip, pShot, files);
    // The test is for S_OK rather than for success, since a cancelled preparation gives S_FALSE
    // and must not lead to any transfer.
    if (hr == S_OK)
        hr = DownloadFiles(pClip, pShot, files, shotDescribed);

    if (hr == S_OK)
    {
        // This changes only the object in memory; the row gets the status from WriteFinalRows,
        // after the traffic report.
        pClip->SetStatus(ClipStatus::Downloaded);
        DownloadProgress progress = GetState().downloadProgress;
        progress.progress = 1.0f;
        SetDownloadProgress(progress);
        SendTrafficReport(files);
        LOG_INFO(m_log, "Completed to clip download. : Shot=%lld(%d), Clip=%lld(%d)", pShot->Id(), shotNumber,
                 pClip->Id(), clipNumber);
    }
    else
    {
        CleanUp(hr, pClip, files);
    }
    // Reached after success, cancel and failure alike. Without it the row would stay at
    // Downloading, and CheckAndMarkClip would turn the clip away on the next run.
    WriteFinalRows(pClip, pShot, shotDescribed);
    return hr;
}

// Decides whether this run may fetch the clip, and sets proceed only after the row has been
// marked. Without proceed the result tells why: S_FALSE for a shot in error or suspended, S_OK for
// a clip already downloaded, a failure for too little memory, a clip that is already Downloading
// or a status that could not be written.
HRESULT ProxyClipDownloader::CheckAndMarkClip(IProxyClipData* pClip, IProxyShotData* pShot, bool& proceed)
{
    const State state = GetState();
    proceed = false;
    if (pShot->Status() == ShotStatus::Error)
    {
        LOG_INFO(m_log, "Shot download failed because shot's status is error. : Shot=%lld(%d), Clip=%lld(%d)",
                 state.shotId, state.shotNumber, state.clipId, state.clipNumber);
        return S_FALSE;
    }
    // A lower limit of 0 or less asks for no free memory at all.
    const uint64_t freeMB = util::PhysicalMemory::getTotalSize() - util::PhysicalMemory::getUsedSize();
    // The sign has to be tested before the cast, which would turn -1 into a limit no machine
    // reaches. With a limit of 512, 511 free ends the run and 512 lets it go on.
    if (m_settings.memoryLowerMB > 0 && freeMB < static_cast<uint64_t>(m_settings.memoryLowerMB))
        return MODEL_E_OUT_OF_MEMORY;
    if (pShot->SuspendFlag())
    {
        LOG_INFO(m_log, "Shot download suspended. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                 state.clipId, state.clipNumber);
        return S_FALSE;
    }
    if (pClip->Status() == ClipStatus::Downloaded)
    {
        LOG_INFO(m_log, "Already downloaded. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                 state.clipId, state.clipNumber);
        return S_OK;
    }
    if (pClip->Status() == ClipStatus::Downloading)
    {
        LOG_ERROR(m_log, "Already downloading. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                  state.clipId, state.clipNumber);
        return MODEL_E_INVALID_STATE;
    }
    pClip->SetStatus(ClipStatus::Downloading);
    // Stored before any folder or file work begins, so that other runs looking at the row see the
    // clip as being fetched. Status is the one property named here.
    const HRESULT hr = m_pRepository->UpdateClip(pClip->Id(), pClip, ProxyClipDataProperty::Status);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to update clip status.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                  static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
        return hr;
    }
    proceed = true;
    return S_OK;
}

// Turns the rows into a folder tree and a list of files with their final names. S_OK promises a
// list that is not empty; S_FALSE means the task was stopped while the list was asked for.
HRESULT ProxyClipDownloader::PrepareFiles(IProxyClipData* pClip, IProxyShotData* pShot,
                                          std::vector<DownloadFileInfo>& files)
{
    const State state = GetState();
    std::string clipFolder;
    // A download directory that has gone is reported, not made again: it may
    // be a drive that is no longer there.
    HRESULT hr = IsDirectory(m_settings.downloadDirectory)
                     ? CreateDownloadDirectory(m_settings.downloadDirectory, pShot->AssetPath(), clipFolder)
                     : MODEL_E_NO_SAVE_DIRECTORY;
    if (FAILED(hr) && hr != MODEL_E_NO_SAVE_DIRECTORY)
    {
        // Said as the folder's reason when it has one (a read-only drive).
        const HRESULT folder = SaveDirectoryCheck::CheckToCreate(
            m_settings.downloadDirectory, util::Path::combine(m_settings.downloadDirectory, pShot->AssetPath()));
        // Just these two answers replace the first failure; with any other answer the code from
        // CreateDownloadDirectory stands.
        if (folder == MODEL_E_NO_SAVE_DIRECTORY || folder == MODEL_E_INVALID_DIRECTORY)
            hr = folder;
    }
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to create download directory.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                  static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
        return hr;
    }
    hr = GetDownloadFiles(clipFolder, state.clipNumber, pClip, pShot->Format(), files);
    // S_FALSE has to leave here too, or a stop during the request would be taken for a clip
    // without files.
    if (hr != S_OK)
        return hr;
    if (files.empty())
    {
        // Nothing on disk is no downloaded clip: the clip is tried again later.
        LOG_ERROR(m_log, "No file to download. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                  state.clipId, state.clipNumber);
        return MODEL_E_NOT_FOUND;
    }
    // The claim may rename the listed files, so it comes after the list is complete and before
    // anything is written under those names.
    return ClaimVideoPath(pClip, files);
}

// Searches the Clip rows for another clip with the same FileNameKey, renames this clip's files
// when there is one, and stores the video path as this clip's claim on the name. A list without a
// video claims nothing and is no failure.
HRESULT ProxyClipDownloader::ClaimVideoPath(IProxyClipData* pClip, std::vector<DownloadFileInfo>& files)
{
    const auto video = std::find_if(files.begin(), files.end(), [](const DownloadFileInfo& f) { return IsVideoFile(f.type); });
    if (video == files.end())
        return S_OK;
    const State state = GetState();

    // Held from the search until UpdateClip has stored the path. Otherwise two downloaders with
    // the same file name could both find it free before either had recorded it.
    std::lock_guard<std::mutex> lock(FileNameMutex());
    const std::string key = FileNameKey(video->filePath);
    bool taken = false;
    // Clips with status None are searched as well: a failed or cancelled clip goes back to None
    // but keeps its AssetPath and its partial video, so its name is still in use.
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
            // The clip's own row is passed over, so a resumed clip does not collide with the path
            // it recorded earlier. A clip with an empty AssetPath has claimed no name yet.
            taken = pOther->Id() != pClip->Id() && !otherPath.empty() && FileNameKey(otherPath) == key;
        }
    }
    if (taken)
    {
        // Two cameras named their clips alike: this clip's files get the clip
        // number in their name, so that neither clip touches the other's files.
        const std::string name =
            util::Path::toFolderName(pClip->ClipName()) + "_" + std::to_string(state.clipNumber);
        // With the clip name "A1" and the number 12, "A1.MP4" becomes "A1_12.MP4", and the other
        // files of the list change in the same way, so the clip's files keep one common name.
        for (DownloadFileInfo& file : files)
            file.filePath = WithFileName(file.filePath, name);
        LOG_WARN(m_log, "Clip file name is taken by another clip. : Shot=%lld(%d), Clip=%lld(%d), FileName=%s",
                 state.shotId, state.shotNumber, state.clipId, state.clipNumber, video->filePath.c_str());
    }

    // video still refers to its element in files, which was changed in place, so after a rename
    // this is the new path.
    pClip->SetAssetPath(video->filePath.c_str());
    const ProxyClipDataProperty property = ProxyClipDataProperty::AssetPath;
    const HRESULT hr = m_pRepository->UpdateClip(pClip->Id(), pClip, &property, 1);
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update asset path.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d), FileName=%s",
                  static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber,
                  video->filePath.c_str());
    return hr;
}

// Fetches the files in list order, and the first failure or cancel ends the loop. shotDescribed is
// set only when the parsed document has filled in the shot, which tells WriteFinalRows whether
// there is anything to store for it.
HRESULT ProxyClipDownloader::DownloadFiles(IProxyClipData* pClip, IProxyShotData* pShot,
                                           const std::vector<DownloadFileInfo>& files, bool& shotDescribed)
{
    const State state = GetState();
    for (const DownloadFileInfo& relative : files)
    {
        // The absolute path goes into a copy; the list stays relative because CleanUp and
        // SendTrafficReport join the download directory themselves.
        DownloadFileInfo file = relative;
        file.filePath = util::Path::combine(m_settings.downloadDirectory, relative.filePath);
        HRESULT hr = DownloadFile(pClip, file);
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to download file.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d), URL=%s, FileName=%s",
                      static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber,
                      file.url.c_str(), file.filePath.c_str());
            return hr;
        }
        if (hr == S_FALSE)
        {
            LOG_INFO(m_log, "File download canceled. : Shot=%lld(%d), Clip=%lld(%d), URL=%s, FileName=%s",
                     state.shotId, state.shotNumber, state.clipId, state.clipNumber, file.url.c_str(),
                     file.filePath.c_str());
            // A cancelled transfer is checked against the directory: when that has disappeared,
            // the run ends as a failure with that reason and not as a cancel.
            return IsDirectory(m_settings.downloadDirectory) ? S_FALSE : MODEL_E_NO_SAVE_DIRECTORY;
        }
        // Type 1 is the clip document, the only file whose content is read here; the others are
        // just stored.
        if (file.type != 1)
            continue;

        ComPtr<Trellick::SDK::IClipElement> pElement;
        try
        {
            const auto pSerializer = Trellick::Model::ServiceContainer::Instance()
                                         .GetContainer()
                                         .GetInstance<Trellick::SDK::IClipSerializer>();
            hr = pSerializer->Deserialize(true, file.filePath.c_str(), &pElement, nullptr);
        }
        catch (const std::exception&)
        {
            hr = E_FAIL;
        }
        if (FAILED(hr) || !pElement)
        {
            // Success without an element becomes E_FAIL, since handing on the success code would
            // let the clip end up as downloaded without its description.
            hr = FAILED(hr) ? hr : E_FAIL;
            LOG_ERROR(m_log, "Failed to deserialize clip file.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d), FileName=%s",
                      static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber,
                      file.filePath.c_str());
            return hr;
        }
        UpdateClipData(pClip, pElement);
        // Only a clip whose global id equals that of the shot describes the shot. The other clips
        // of the shot fill in their own row and leave the shot's alone.
        if (strcasecmp(pClip->GlobalClipID(), pShot->GlobalClipID()) == 0)
        {
            UpdateShotData(pShot, pElement);
            shotDescribed = true;
        }
    }
    return S_OK;
}

// Undoes a run that failed or was cancelled. The result only selects the log message, and the
// caller still returns it unchanged, even when a file cannot be deleted.
void ProxyClipDownloader::CleanUp(HRESULT result, IProxyClipData* pClip, const std::vector<DownloadFileInfo>& files)
{
    const State state = GetState();
    if (FAILED(result))
        LOG_WARN(m_log, "Failed to clip download. Run clean up.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                 static_cast<unsigned>(result), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
    else
        LOG_INFO(m_log, "Canceled to clip download. Run clean up. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId,
                 state.shotNumber, state.clipId, state.clipNumber);
    // Set before the file service is looked up, because that lookup can end the method early and
    // the clip must be open for another run even then.
    pClip->SetStatus(ClipStatus::None);

    std::shared_ptr<appfw::io::IFileOperation> pFiles;
    try
    {
        pFiles = Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
    }
    catch (const std::exception&)
    {
        return;
    }
    // The list also holds files the run had not reached yet, so a path here need not exist. When
    // the run ended before a list was made, there is nothing to delete.
    for (const DownloadFileInfo& file : files)
    {
        // The partial video stays for the next run to resume.
        if (IsVideoFile(file.type))
            continue;
        const std::string path = util::Path::combine(m_settings.downloadDirectory, file.filePath);
        if (FAILED(pFiles->DeleteFile(path.c_str())))
            LOG_WARN(m_log, "Failed to delete file. : Shot=%lld(%d), Clip=%lld(%d), File=%s", state.shotId,
                     state.shotNumber, state.clipId, state.clipNumber, path.c_str());
    }
}

// Stores the clip in every case and the shot only when it was described. Failures are logged and
// do not alter the result of the run.
void ProxyClipDownloader::WriteFinalRows(IProxyClipData* pClip, IProxyShotData* pShot, bool shotDescribed)
{
    const State state = GetState();
    HRESULT hr = m_pRepository->UpdateClip(pClip->Id(), pClip, nullptr, 0);
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update clip database.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                  static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
    // Only what this run learnt about the shot is written: its status,
    // suspension, publication and folder belong to the manager and may have
    // changed meanwhile.
    if (!shotDescribed)
        return;
    // The count is taken from the table, so a property added there is written without a change
    // here.
    hr = m_pRepository->UpdateShot(pShot->Id(), pShot, kDescriptionProperties,
                                   static_cast<int>(std::size(kDescriptionProperties)));
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update clip database.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                  static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
}

// Makes the folder tree for a clip below root. clipFolder receives the path relative to root and
// is set only on full success; after a failure it is empty.
HRESULT ProxyClipDownloader::CreateDownloadDirectory(const std::string& root, const std::string& shotDirectory,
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
    // With the root "/data" and the shot directory "S1", relative is "S1/original" and folder is
    // "/data/S1/original". Only the first is handed back, which keeps the stored paths free of the
    // root.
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
    // The clip folder and its CONTENTS folder stand first, so that they exist before the folders
    // after them are made.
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
            // The first failure ends the loop, and the folders made up to then stay on disk.
            return hr;
        }
    }
    clipFolder = relative;
    return S_OK;
}

// Asks for the clip's files until an answer comes, then chooses what to fetch. S_OK with an empty
// list means that nothing can be fetched, which PrepareFiles turns into MODEL_E_NOT_FOUND.
HRESULT ProxyClipDownloader::GetDownloadFiles(const std::string& clipFolder, int clipNumber, IProxyClipData* pClip,
                                              const std::string& format, std::vector<DownloadFileInfo>& files)
{
    files.clear();
    ComPtr<Trellick::SDK::IClipFilesElement> pReply;
    // The loop has no overall limit: failures other than a gone clip are repeated until the task
    // is stopped. goneAnswers is not set back by other failures in between, so the gone answers
    // need not follow each other directly.
    for (int goneAnswers = 0;;)
    {
        if (IsStopRequested())
            return S_FALSE;
        const HRESULT hr = m_pWebService->GetClipFiles(nullptr, clipNumber, &pReply, nullptr);
        if (SUCCEEDED(hr) && pReply)
            break;
        LOG_WARN(m_log, "Failed to get clip files from Zephrant server.(0x%08X) : ClipNumber=%d",
                 static_cast<unsigned>(hr), clipNumber);
        // Success without a reply is treated like a failure and comes here too. The pointer is
        // emptied so that the next request starts with a clean output.
        pReply.Reset();
        if (hr == appfw::net::AFW_NETWORK_E_CONTENT_NOT_FOUND || hr == appfw::net::AFW_NETWORK_E_CONTENT_GONE)
        {
            // The service no longer has the clip: after a few answers that
            // say so, the shot is suspended instead of asking for ever.
            if (++goneAnswers >= kGoneClipAttempts)
            {
                // With the limit at 3, the first two gone answers are each followed by a pause and
                // the third ends here. The flag also makes CheckAndMarkClip decline the shot's
                // other clips from then on.
                SuspendShot(pClip->ShotID());
                return hr;
            }
        }
        // After a timeout the loop goes straight round, and the stop test at its head still
        // applies. Sleep returning false ends the request as a cancel.
        if (hr != appfw::net::AFW_NETWORK_E_REQUEST_TIMEOUT && !Sleep(kFileListRetryMs))
            return S_FALSE;
    }

    const std::string name = pClip->ClipName();
    Trellick::SDK::IFileEntryElement* pClipEntry = pReply->GetClip();
    Trellick::SDK::IFileEntryElement* pIcon = pReply->GetIcon();
    const auto addIcon = [&]() {
        // The icon's file extension is derived from its content type, so an icon without one
        // cannot be named and is left out.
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
    // A proxy takes precedence over the video. When there is a proxy but no clip document, the
    // list stays empty; the video is not used in its place.
    if (IsPresent(pReply->GetProxy()))
    {
        if (!IsPresent(pClipEntry))
            return S_OK;
        // The document goes in first and the proxy last, so DownloadFiles has read the description
        // before it fetches the proxy, and an unreadable document ends the run before that
        // transfer.
        files.push_back({1, pClipEntry->GetContentSrc(), ZephrantUtil::GetClipFilePath(clipFolder, name)});
        addIcon();
        if (IsPresent(pReply->GetBin()))
            files.push_back({3, pReply->GetBin()->GetContentSrc(), ZephrantUtil::GetBinFilePath(clipFolder, name)});
        files.push_back(
            {4, pReply->GetProxy()->GetContentSrc(), ZephrantUtil::GetProxyFilePath(clipFolder, name, format)});
    }
    else if (IsPresent(pReply->GetVideo()) && IsPresent(pClipEntry))
    {
        // The order is the same as for a proxy, but a bin entry is not taken along here.
        files.push_back({1, pClipEntry->GetContentSrc(), ZephrantUtil::GetClipFilePath(clipFolder, name)});
        addIcon();
        files.push_back(
            {5, pReply->GetVideo()->GetContentSrc(), ZephrantUtil::GetAvclipFilePath(clipFolder, name, format)});
    }
    // A list that names an address of another kind is refused whole: the
    // clip is one whose files cannot be fetched.
    const auto refused =
        std::find_if(files.begin(), files.end(), [](const DownloadFileInfo& f) { return !IsHttpUrl(f.url); });
    if (refused != files.end())
    {
        // Logged before the list is cleared, because clearing it makes the iterator invalid.
        LOG_ERROR(m_log, "File URL is neither http nor https. : ClipNumber=%d, URL=%s", clipNumber,
                  refused->url.c_str());
        // One such address is enough to drop everything, even if it is only the icon's; the run
        // then ends as having no file to download.
        files.clear();
    }
    // A clip name that gives no file name leaves nothing to download into.
    if (std::any_of(files.begin(), files.end(), [](const DownloadFileInfo& f) { return f.filePath.empty(); }))
    {
        LOG_ERROR(m_log, "Clip name is no file name. : ClipNumber=%d, ClipName=%s", clipNumber, name.c_str());
        files.clear();
    }
    return S_OK;
}

// Reports the size on disk of the finished video. Nothing is returned and failures are only
// logged, so the clip counts as downloaded whatever becomes of the report.
void ProxyClipDownloader::SendTrafficReport(const std::vector<DownloadFileInfo>& files)
{
    const auto video = std::find_if(files.begin(), files.end(), [](const DownloadFileInfo& f) { return IsVideoFile(f.type); });
    if (video == files.end())
        return;
    const std::string path = util::Path::combine(m_settings.downloadDirectory, video->filePath);
    const std::vector<std::string> pieces = util::String::split(video->url, '/');
    const std::string resourceName = pieces.size() >= 2 ? pieces.back() : std::string();

    for (int attempt = 1; attempt <= kTrafficReportAttempts; ++attempt)
    {
        const long long size = GetFileSize(path);
        // Covers both -1 for a missing file and 0 for an empty one, so neither is reported.
        if (size < 1)
            continue;
        ComPtr<appfw::IErrorInfo> pError;
        if (SUCCEEDED(m_pWebService->SendTrafficReport(size, "TYPE_API_PROXY_DOWNLOAD", resourceName.c_str(),
                                                       &pError)))
            return;
        // Starts as an empty string, so the search for "403" is valid and finds nothing when the
        // service gave no error object.
        char text[1024] = "";
        if (pError)
            pError->GetError(text, sizeof(text), nullptr);
        LOG_WARN(m_log, "Filed to send traffic report.");
        // 403 is the HTTP status for a forbidden request; repeating the same report would bring
        // the same answer, so the remaining attempts are dropped.
        if (std::string(text).find("403") != std::string::npos)
        {
            LOG_WARN(m_log, "%s", text);
            return;
        }
        // The last attempt is not followed by a pause, and a Sleep that returns false gives up the
        // report.
        if (attempt < kTrafficReportAttempts && !Sleep(kTrafficReportPauseMs))
            return;
    }
}

// Reads the row afresh and names SuspendFlag alone in the update, so other changes made to the
// shot meanwhile are kept. It is a best effort: a shot that cannot be read is left as it is, and
// the caller returns its own code. WriteFinalRows does not undo the flag, since the shot
// properties it writes do not include it.
void ProxyClipDownloader::SuspendShot(long long shotId)
{
    ComPtr<IProxyShotData> pShot;
    if (m_pRepository->GetShot(shotId, &pShot) != S_OK || !pShot)
        return;
    pShot->SetSuspendFlag(true);
    const ProxyShotDataProperty property = ProxyShotDataProperty::SuspendFlag;
    m_pRepository->UpdateShot(shotId, pShot, &property, 1);
}

} // namespace Trellick::Model::Service
