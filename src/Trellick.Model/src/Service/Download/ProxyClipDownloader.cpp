/*
 * Brings the files of one clip to disk and settles what its Clip and Shot rows say. OnRun calls
 * DownloadClip, which loads both rows once and passes the same two objects through checking,
 * preparing, downloading and judging. A step runs only after an exact S_OK, so S_FALSE (a cancel)
 * ends the chain just as a failure does. The steps change the row objects in memory; apart from
 * the Downloading mark, this class stores them in WriteFinalRows, after success or CleanUp.
 * Identity, progress and verdict sit behind m_stateMutex, and the steps work on copies from
 * GetState. SetRequest must come before the run, which takes its clip id from there.
 */
#include "Service/Download/ProxyClipDownloader.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>

#include "Path.h"
#include "Service/Download/ClipDocument.h"
#include "Service/Download/ClipFileList.h"
#include "Service/Download/ClipFileTransfer.h"
#include "Service/Download/DownloadRequests.h"
#include "Service/Media/ShotClips.h"
#include "Service/Util/Dirve.h"
#include "Service/Util/SaveDirectoryCheck.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipElement.h"
#include "appfw/logging/ISetLogManager.h"
#include "util/PhysicalMemory.h"
#include "util/String.h"

// One run of a clip downloader: the checks, the folder tree, the file list,
// the files one after the other, the traffic report and the rows written last.

namespace Trellick::Model::Service {

using Trellick::Model::Repository::ClipStatus;
using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyShotData;
using Trellick::Model::Repository::ProxyClipDataProperty;
using Trellick::Model::Repository::ProxyShotDataProperty;
using Trellick::Model::Repository::RepositoryUtil;
using Trellick::Model::Repository::ShotStatus;

namespace {

// Three attempts have at most two pauses between them, so the pauses hold up the end of a run by
// 1000 ms at most, on top of the requests themselves.
constexpr int kTrafficReportAttempts = 3;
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

} // namespace

// Leaves m_pTransferService null when the account has no user, the container throws or the
// settings are refused. That is no error: TransferService() then falls back to the manager's
// service.
ProxyClipDownloader::ProxyClipDownloader(const ProxyDownloadSettings& settings,
                                         const ProxyRepositoryHolder& repository,
                                         const ZephrantWebServiceHolder& webService,
                                         const Trellick::SDK::NetworkSettings& account, const char* name)
    : AsyncTaskBase(name != nullptr ? name : "ProxyClipDownloader"), m_settings(settings), m_repository(repository),
      m_pWebService(webService.Get())
{
    // The pointer is kept raw, so this reference is what the destructor's Release gives back.
    if (m_pWebService != nullptr)
        m_pWebService->AddRef();

    // The file transfers get an HTTP client of their own, made with the
    // manager's account; without an account the manager's web service carries them.
    if (account.userId.empty())
        return;
    try
    {
        const auto pService =
            Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<Trellick::SDK::IWebService>();
        // The service is kept only once it has accepted the account; one that refused it would
        // have nothing to log in with.
        if (pService && SUCCEEDED(pService->SetNetworkSettings(account)))
        {
            // pService ends with this block, so the raw member needs a reference of its own to
            // outlive it.
            pService->AddRef();
            m_pTransferService = pService.get();
        }
    }
    catch (const std::exception&)
    {
        // the manager's web service carries the transfers then
    }
}

// Stop comes first because a run still going uses the interfaces released below, and because the
// overrides of this class can be reached only until this destructor has finished.
ProxyClipDownloader::~ProxyClipDownloader()
{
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
    // The new manager is referenced before the old one is released, so that setting the same
    // manager again cannot drop its last reference in between.
    if (pManager != nullptr)
        pManager->AddRef();
    if (m_pLogManager != nullptr)
        m_pLogManager->Release();
    m_pLogManager = pManager;
    // The transfers' web service logs where the task does.
    ComPtr<appfw::logging::ISetLogManager> pSetter;
    // The logging interface is optional: a transfer service without it is left as it is and
    // nothing is reported.
    if (m_pTransferService != nullptr && pManager != nullptr &&
        SUCCEEDED(m_pTransferService->QueryInterface(appfw::logging::IID_ISetLogManager,
                                                     reinterpret_cast<void**>(&pSetter))))
        pSetter->SetLogManager(pManager);
}

// No lock guards these members. OnRun reads the clip id more than once, so a change during a run
// could make the log name another clip than the one being downloaded.
void ProxyClipDownloader::SetRequest(long long clipId, const std::string& uploadDate, bool resume)
{
    m_requestedClipId = clipId;
    m_uploadDate = uploadDate;
    m_resume = resume;
}

ProxyClipDownloader::State ProxyClipDownloader::GetState() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state;
}

// The four values change under one lock, so a reader of GetState never sees the shot of one clip
// next to the number of another.
void ProxyClipDownloader::SetIdentity(long long shotId, int shotNumber, long long clipId, int clipNumber)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.shotId = shotId;
    m_state.shotNumber = shotNumber;
    m_state.clipId = clipId;
    m_state.clipNumber = clipNumber;
}

void ProxyClipDownloader::SetVideoVerdict(ClipBytes::Verdict verdict)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.videoVerdict = verdict;
}

void ProxyClipDownloader::SetDownloadProgress(const DownloadProgress& progress)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.downloadProgress = progress;
}

long long ProxyClipDownloader::GetFreeDiskBytes(const std::string& path)
{
    return util::Dirve::getEnableSize(path.c_str());
}

// A symbolic link to a folder counts as a folder, since stat follows links. An error of stat,
// whatever its cause, gives false, so a folder that cannot be looked at is treated like one that
// is gone.
bool ProxyClipDownloader::IsDirectory(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The choice is made in the constructor and does not change afterwards, so all files of a run use
// the same client.
Trellick::SDK::IWebService* ProxyClipDownloader::TransferService() const
{
    return m_pTransferService != nullptr ? m_pTransferService : m_pWebService;
}

// Clears what the run before left in the state. The verdict needs it most: JudgeVideo writes it
// only for a video that is not whole, so an old one would otherwise stay. The value -1 marks an
// identity, speed or remaining time that is not known yet.
HRESULT ProxyClipDownloader::OnStart()
{
    SetIdentity(-1, -1, -1, -1);
    SetVideoVerdict(ClipBytes::Verdict::Whole);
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
    // An exception leaves hr unassigned, so this starting value is what makes such a run end as a
    // failure.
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
    // Read after the work, when DownloadClip has filled in the identity. The ids are still -1 here
    // when the run ended before both rows were found.
    const State state = GetState();
    // S_FALSE is a success code to FAILED(), so a cancel needs its own test before the branch for
    // finished runs. A clip that was already downloaded ends in that last branch too, as it
    // returns S_OK.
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

// Until CheckAndMarkClip reports proceed, a return needs no tidying because nothing has been
// marked. After that, each return goes through WriteFinalRows, which replaces the stored
// Downloading mark with the outcome.
HRESULT ProxyClipDownloader::DownloadClip(long long clipId)
{
    m_pRepository = m_repository.Get();
    if (!m_pRepository || m_pWebService == nullptr)
        return MODEL_E_INVALID_STATE;

    ComPtr<IProxyClipData> pClip;
    HRESULT hr = m_pRepository->GetClip(clipId, &pClip);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to query clip.(0x%08X) : ClipID=%lld", static_cast<unsigned>(hr), clipId);
        return hr;
    }
    // A query can succeed without finding a row, so the pointer is tested as well as the result.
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
    // The shot number is parsed first: if its name cannot be read, both numbers stay -1, while a
    // failure at the clip alone keeps the shot number. The numbers go into the log lines, and the
    // clip number also into the file list.
    int shotNumber = -1;
    int clipNumber = -1;
    try
    {
        shotNumber = RepositoryUtil::GetProxyShotNumber(pShot->Name());
        clipNumber = RepositoryUtil::GetProxyClipNumber(pClip);
    }
    catch (const std::exception&)
    {
        // a row not named by this system: its numbers stay unknown
    }
    // Has to be set before the checks, because CheckAndMarkClip and the steps after it take their
    // ids from GetState.
    SetIdentity(pShot->Id(), shotNumber, pClip->Id(), clipNumber);

    // A flag of its own is needed since S_OK alone is ambiguous: a clip that is already downloaded
    // also gives S_OK, but must go through neither the download nor CleanUp.
    bool proceed = false;
    hr = CheckAndMarkClip(pClip, pShot, proceed);
    if (!proceed)
        return hr;

    // Declared outside the steps because CleanUp needs the list even when PrepareFiles fails after
    // filling it.
    std::vector<DownloadFileInfo> files;
    bool shotDescribed = false;
    hr = PrepareFiles(pClip, pShot, files);
    if (hr == S_OK)
        hr = DownloadFiles(pClip, pShot, files, shotDescribed);
    // The judgement comes before the clip is called Downloaded, so a video with the wrong bytes
    // takes the CleanUp branch instead.
    if (hr == S_OK)
        hr = JudgeVideo(pClip, files);

    if (hr == S_OK)
    {
        // Changes only the object in memory; WriteFinalRows below stores it.
        pClip->SetStatus(ClipStatus::Downloaded);
        // Only the fraction is changed in this copy, so the other figures stay as the transfer
        // last reported them.
        DownloadProgress progress = GetState().downloadProgress;
        progress.progress = 1.0f;
        SetDownloadProgress(progress);
        SendTrafficReport(files);
        LOG_INFO(m_log, "Completed to clip download. : Shot=%lld(%d), Clip=%lld(%d)", pShot->Id(), shotNumber,
                 pClip->Id(), clipNumber);
    }
    else
    {
        // Takes cancels as well as failures: hr is S_FALSE or an error code here.
        CleanUp(hr, pClip, files);
    }
    // Failed writes are logged inside and do not change hr, so the run's result speaks of the
    // files and not of the rows.
    WriteFinalRows(pClip, pShot, shotDescribed);
    return hr;
}

// Sets proceed only when the Downloading mark has been stored. The order of the checks decides the
// result: with too little memory, a shot in Error still ends as S_FALSE, but a suspended shot ends
// as MODEL_E_OUT_OF_MEMORY.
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
    // The test for a positive limit must come first, because a negative one would turn into a huge
    // number in the cast and refuse each clip. With a limit of 512, for example, 8000 MB in total
    // and 7600 in use leave 400, and the run ends here.
    if (m_settings.memoryLowerMB > 0 && freeMB < static_cast<uint64_t>(m_settings.memoryLowerMB))
        return MODEL_E_OUT_OF_MEMORY;
    if (pShot->SuspendFlag())
    {
        LOG_INFO(m_log, "Shot download suspended. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                 state.clipId, state.clipNumber);
        return S_FALSE;
    }
    // Returning with proceed still false protects the finished clip: CleanUp would set it back to
    // None and delete its files other than the video.
    if (pClip->Status() == ClipStatus::Downloaded)
    {
        LOG_INFO(m_log, "Already downloaded. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                 state.clipId, state.clipNumber);
        return S_OK;
    }
    // The mark counts as a claim by another run, so the row is left untouched. A mark left over
    // from an earlier program run is removed by ProxyDownloadManager when it starts.
    if (pClip->Status() == ClipStatus::Downloading)
    {
        LOG_ERROR(m_log, "Already downloading. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                  state.clipId, state.clipNumber);
        return MODEL_E_INVALID_STATE;
    }
    // Stored before the first transfer, and only the status, so that other properties of the row
    // are not overwritten. If the write fails, proceed stays false and the clip is not downloaded.
    pClip->SetStatus(ClipStatus::Downloading);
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

// Fills files with paths relative to the download directory; each later step puts the directory in
// front itself. S_OK means that there is at least one file.
HRESULT ProxyClipDownloader::PrepareFiles(IProxyClipData* pClip, IProxyShotData* pShot,
                                          std::vector<DownloadFileInfo>& files)
{
    const State state = GetState();
    ClipFileList list(m_pRepository, m_pWebService, *this, state, m_log);
    std::string clipFolder;
    // A download directory that has gone is reported, not made again: it may
    // be a drive that is no longer there.
    HRESULT hr = IsDirectory(m_settings.downloadDirectory)
                     ? list.CreateDownloadDirectory(m_settings.downloadDirectory, pShot->AssetPath(), clipFolder)
                     : MODEL_E_NO_SAVE_DIRECTORY;
    // A missing save directory is already the final answer. For other failures the folder is
    // looked at again, and the code is replaced only by one of the two that name a folder problem;
    // otherwise the first code stays.
    if (FAILED(hr) && hr != MODEL_E_NO_SAVE_DIRECTORY)
    {
        // Said as the folder's reason when it has one (a read-only drive).
        const HRESULT folder = SaveDirectoryCheck::CheckToCreate(
            m_settings.downloadDirectory, util::Path::combine(m_settings.downloadDirectory, pShot->AssetPath()));
        if (folder == MODEL_E_NO_SAVE_DIRECTORY || folder == MODEL_E_INVALID_DIRECTORY)
            hr = folder;
    }
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to create download directory.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                  static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
        return hr;
    }
    hr = list.GetDownloadFiles(clipFolder, state.clipNumber, pClip, pShot->Format(), files);
    // Compared with S_OK rather than tested by FAILED, so that a cancel while the list is fetched
    // is passed on and not taken for a finished list.
    if (hr != S_OK)
        return hr;
    // Without this check an empty list would pass: DownloadFiles would have nothing to loop over,
    // JudgeVideo would find no video, and the clip would be recorded as Downloaded.
    if (files.empty())
    {
        // Nothing on disk is no downloaded clip: the clip is tried again later.
        LOG_ERROR(m_log, "No file to download. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId, state.shotNumber,
                  state.clipId, state.clipNumber);
        return MODEL_E_NOT_FOUND;
    }
    return list.ClaimVideoPath(pClip, files);
}

// The first failure or cancel ends the loop, and files that have already arrived are left to
// CleanUp. The shotDescribed flag is set as soon as the document has been read, so the description
// is stored even if a later file fails.
HRESULT ProxyClipDownloader::DownloadFiles(IProxyClipData* pClip, IProxyShotData* pShot,
                                           const std::vector<DownloadFileInfo>& files, bool& shotDescribed)
{
    const State state = GetState();
    ClipFileTransfer transfer(m_settings, m_pRepository, TransferService(), m_pLogManager, *this, m_log);
    for (const DownloadFileInfo& relative : files)
    {
        // Only this copy gets the full path. The list keeps relative paths because JudgeVideo,
        // CleanUp and SendTrafficReport add the directory again.
        DownloadFileInfo file = relative;
        file.filePath = util::Path::combine(m_settings.downloadDirectory, relative.filePath);
        HRESULT hr = transfer.Download(pClip, file);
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
            // A transfer can also end this way when the folder disappears under it. That is
            // reported as a failure with its reason, not as a cancel.
            return IsDirectory(m_settings.downloadDirectory) ? S_FALSE : MODEL_E_NO_SAVE_DIRECTORY;
        }
        // Only a file of type 1 is read as a clip document; the others are finished once they are
        // on disk.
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
            // A success code without an element must not leave as success, so it becomes E_FAIL; a
            // real error code is kept.
            hr = FAILED(hr) ? hr : E_FAIL;
            LOG_ERROR(m_log, "Failed to deserialize clip file.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d), FileName=%s",
                      static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber,
                      file.filePath.c_str());
            return hr;
        }
        ClipDocument::UpdateClipData(pClip, pElement);
        // The ids are compared without regard to case, so "AB12" matches "ab12". Only the clip
        // that carries the shot's own id describes the shot; documents of its other clips change
        // the Clip row alone.
        if (strcasecmp(pClip->GlobalClipID(), pShot->GlobalClipID()) == 0)
        {
            ClipDocument::UpdateShotData(pShot, pElement);
            shotDescribed = true;
        }
    }
    return S_OK;
}

// Judges the first video in the list by the file on disk and the size noted in the row. A clip
// without a video passes, as there is nothing to compare.
HRESULT ProxyClipDownloader::JudgeVideo(IProxyClipData* pClip, const std::vector<DownloadFileInfo>& files)
{
    const auto video = std::find_if(files.begin(), files.end(), [](const DownloadFileInfo& f) { return f.IsVideo(); });
    if (video == files.end())
        return S_OK;
    const std::string path = util::Path::combine(m_settings.downloadDirectory, video->filePath);
    const ClipBytes::Verdict verdict = ClipBytes::Judge(path, pClip->ContentSize());
    if (verdict == ClipBytes::Verdict::Whole)
        return S_OK;
    // Kept in the state so that whoever receives MODEL_E_CLIP_NOT_WHOLE can also read the reason
    // through GetState.
    SetVideoVerdict(verdict);
    const State state = GetState();
    LOG_WARN(m_log, "Clip file is not the service's; it is fetched again. : Shot=%lld(%d), Clip=%lld(%d), Path=%s, "
             "ContentSize=%lld, Reason=%s", state.shotId, state.shotNumber, state.clipId, state.clipNumber,
             path.c_str(), pClip->ContentSize(), ClipBytes::Describe(verdict));
    // The file has to be removed here, because CleanUp leaves videos in place for resuming and the
    // next run would build on wrong bytes. A file that is already gone makes remove fail too, so
    // the warning also asks whether it still has a size.
    if (std::remove(path.c_str()) != 0 && ClipFile::SizeOnDisk(path) >= 0)
        LOG_WARN(m_log, "Failed to remove clip file. : Shot=%lld(%d), Path=%s", state.shotId, state.shotNumber,
                 path.c_str());
    // Done after the log line above, which still needs ContentSize. WriteFinalRows stores both
    // zeros, so the clip adds nothing to the bytes that ProxyDownloadManager sums when it looks
    // for shots to resume.
    pClip->SetDownloadSize(0);
    pClip->SetContentSize(0);
    return MODEL_E_CLIP_NOT_WHOLE;
}

// Runs before WriteFinalRows, which stores the status set here. The list may be empty or name
// files that never arrived, depending on where the run ended.
void ProxyClipDownloader::CleanUp(HRESULT result, IProxyClipData* pClip, const std::vector<DownloadFileInfo>& files)
{
    const State state = GetState();
    if (FAILED(result))
        LOG_WARN(m_log, "Failed to clip download. Run clean up.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                 static_cast<unsigned>(result), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
    else
        LOG_INFO(m_log, "Canceled to clip download. Run clean up. : Shot=%lld(%d), Clip=%lld(%d)", state.shotId,
                 state.shotNumber, state.clipId, state.clipNumber);
    // Set before the file service is fetched, so that the early return below still leaves a clip
    // that can be tried again.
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
    for (const DownloadFileInfo& file : files)
    {
        // The partial video stays for the next run to resume.
        if (file.IsVideo())
            continue;
        const std::string path = util::Path::combine(m_settings.downloadDirectory, file.filePath);
        // A failed delete is only logged, so one stubborn file does not keep the others from being
        // removed.
        if (FAILED(pFiles->DeleteFile(path.c_str())))
            LOG_WARN(m_log, "Failed to delete file. : Shot=%lld(%d), Clip=%lld(%d), File=%s", state.shotId,
                     state.shotNumber, state.clipId, state.clipNumber, path.c_str());
    }
}

// Called after success and after CleanUp alike. The two writes do not depend on each other: if the
// clip's fails, the shot's is still tried.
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
    hr = m_pRepository->UpdateShot(pShot->Id(), pShot, kDescriptionProperties,
                                   static_cast<int>(std::size(kDescriptionProperties)));
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to update clip database.(0x%08X) : Shot=%lld(%d), Clip=%lld(%d)",
                  static_cast<unsigned>(hr), state.shotId, state.shotNumber, state.clipId, state.clipNumber);
}

// Reports the size of the video on disk, at the best effort: it returns nothing, so a report that
// fails leaves the clip Downloaded. The rows are written only after it returns.
void ProxyClipDownloader::SendTrafficReport(const std::vector<DownloadFileInfo>& files)
{
    const auto video = std::find_if(files.begin(), files.end(), [](const DownloadFileInfo& f) { return f.IsVideo(); });
    if (video == files.end())
        return;
    const std::string path = util::Path::combine(m_settings.downloadDirectory, video->filePath);
    // The resource name is the part after the last slash: "a/b/c.mp4" gives "c.mp4". An address
    // without a slash is a single piece and gives an empty name.
    const std::vector<std::string> pieces = util::String::split(video->url, '/');
    const std::string resourceName = pieces.size() >= 2 ? pieces.back() : std::string();

    DownloadRequests requests(m_pWebService, [this] { return IsStopRequested(); });
    for (int attempt = 1; attempt <= kTrafficReportAttempts; ++attempt)
    {
        const long long size = ClipFile::SizeOnDisk(path);
        if (size < 1)
            continue;
        ComPtr<appfw::IErrorInfo> pError;
        // A request that was broken off by the task's stop ends the loop silently; its failure
        // says nothing about the service.
        if (SUCCEEDED(requests.SendTrafficReport(size, "TYPE_API_PROXY_DOWNLOAD", resourceName.c_str(), &pError)) ||
            requests.Stopped())
            return;
        char text[1024] = "";
        if (pError)
            pError->GetError(text, sizeof(text), nullptr);
        LOG_WARN(m_log, "Filed to send traffic report.");
        // 403 is HTTP's refusal, which asking again would not change, so the remaining attempts
        // are dropped.
        if (std::string(text).find("403") != std::string::npos)
        {
            LOG_WARN(m_log, "%s", text);
            return;
        }
        // There is no pause after the last attempt, and a Sleep that returns false ends the report
        // at once.
        if (attempt < kTrafficReportAttempts && !Sleep(kTrafficReportPauseMs))
            return;
    }
}

// Fetches the repository from the holder instead of using m_pRepository, so it does not depend on
// a run having started. Failures come back as S_FALSE, not as an error code.
HRESULT ProxyClipDownloader::GetDownloadFileName(IProxyClipData* pClip, std::string& name)
{
    const ComPtr<Trellick::Model::Repository::IProxyRepository> pRepository(m_repository.Get());
    ComPtr<IProxyShotData> pShot;
    if (!pRepository || pRepository->GetShot(pClip->ShotID(), &pShot) != S_OK || !pShot)
        return S_FALSE;
    // Outside rules 1 to 3 the base name is not touched, and the index below is appended to
    // whatever the caller passed in.
    if (m_settings.fileNameRule >= 1 && m_settings.fileNameRule <= 3)
    {
        // The naming of the combined files, read for this shot.
        ComPtr<Trellick::Model::Repository::IProxyDownloadShotData> pRow;
        if (FAILED(pRepository->CreateRepositoryData(Trellick::Model::Repository::RepositoryDataType::ProxyDownloadShotData,
                                                     Trellick::Model::Repository::IID_IProxyDownloadShotData,
                                                     reinterpret_cast<void**>(&pRow))))
            return S_FALSE;
        pRow->SetShotID(pShot->Id());
        pRow->SetCreateDateAndTime(pShot->CreateDateAndTime());
        name = ShotClips::FileBaseName(m_settings.fileNameRule, m_settings.specifiedName, pRepository, pRow);
    }
    char index[16];
    // Pads to at least three digits and does not cut longer ones: index 7 gives "_007" and 1234
    // gives "_1234". The suffix keeps clips of one shot apart, since they share the base name.
    util::String::format(index, sizeof(index), "_%03d", pClip->Index());
    name += index;
    return S_OK;
}

} // namespace Trellick::Model::Service
