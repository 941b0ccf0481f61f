#include "Service/Download/ClipFileTransfer.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "Service/Download/ResumeRecord.h"
#include "Service/ClipCheck/ShotSuspension.h"
#include "Service/Util/SaveDirectoryCheck.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "Trellick/SDK/IFileDownloadValidator.h"
#include "appfw/ErrorInfoHelper.h"
#include "appfw/net/NetworkErrors.h"
#include "comptr.h"
#include "util/PhysicalMemory.h"

namespace Trellick::Model::Service {

using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyRepository;
using Trellick::Model::Repository::IProxyShotData;
using Trellick::Model::Repository::ProxyClipDataProperty;
using Trellick::Model::Repository::ShotStatus;
using Trellick::SDK::FileDownloadProgress;
using Trellick::SDK::FileDownloadStatus;

namespace {

constexpr int kPollMs = 200;
constexpr auto kMemoryProbePeriod = std::chrono::milliseconds(200);
constexpr int kDownloadTimeoutMs = 10000;
// How the file downloader names an answer whose body is a page, not the file.
constexpr const char* kPageRefusal = "The server sent a page, not the file";

// Whether an error text names code in the form "[0x%08X]" that the error
// objects of the system carry their code in (hex digits in either case).
bool NamesCode(const std::string& text, HRESULT code)
{
    char needle[16];
    std::snprintf(needle, sizeof(needle), "[0x%08X]", static_cast<unsigned>(code));
    const size_t length = std::char_traits<char>::length(needle);
    for (size_t at = 0; at + length <= text.size(); ++at)
    {
        if (strncasecmp(text.c_str() + at, needle, length) == 0)
            return true;
    }
    return false;
}

std::string FolderOf(const std::string& filePath)
{
    const size_t slash = filePath.rfind('/');
    return slash == std::string::npos ? std::string(".") : filePath.substr(0, slash);
}

bool IsRunning(FileDownloadStatus status)
{
    return status == FileDownloadStatus::Downloading || status == FileDownloadStatus::Received ||
           status == FileDownloadStatus::Suspended;
}

// The validator that the transfer gives the bytes it has written; false when
// it could not be read (it changed between the two calls, or there is none to ask).
bool ReadValidator(Trellick::SDK::IFileDownloader* pDownloader, std::string& validator)
{
    ComPtr<Trellick::SDK::IFileDownloadValidator> pValidator;
    if (FAILED(pDownloader->QueryInterface(Trellick::SDK::IID_IFileDownloadValidator,
                                           reinterpret_cast<void**>(&pValidator))) ||
        !pValidator)
        return false;
    int length = 0;
    if (FAILED(pValidator->GetValidator(nullptr, 0, &length)) || length < 0)
        return false;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    if (FAILED(pValidator->GetValidator(&text[0], length + 1, nullptr)))
        return false;
    text.resize(static_cast<size_t>(length));
    validator = text;
    return true;
}

} // namespace

ClipFileTransfer::ClipFileTransfer(const ProxyDownloadSettings& settings, IProxyRepository* pRepository,
                                   Trellick::SDK::IWebService* pService, appfw::logging::ILogManager* pLogManager,
                                   ClipTask& task, appfw::logging::LoggerHelper& log)
    : m_settings(settings), m_pRepository(pRepository), m_pService(pService), m_pLogManager(pLogManager),
      m_task(task), m_log(log)
{
}

HRESULT ClipFileTransfer::ExtractNetworkHResult(std::string text)
{
    for (unsigned code = 0x01; code <= 0x23; ++code)
    {
        const HRESULT candidate = MAKE_AFW_NETWORK_E_HRESULT(code);
        if (NamesCode(text, candidate))
            return candidate;
    }
    return E_FAIL;
}

HRESULT ClipFileTransfer::Download(IProxyClipData* pClip, const ClipFile& file)
{
    const ResumeRecord record(m_settings.resumeDirectory, pClip->Id());
    long long start = GetResumePosition(pClip, file);
    long long furthest = -1;
    m_videoValidator.clear();
    for (;;)
    {
        PrepareResumeRecord(pClip, file, start);
        const TransferOutcome outcome = TransferFile(pClip, file, start);
        const long long onDisk = ClipFile::SizeOnDisk(file.filePath);
        if (outcome.rangeRefused)
        {
            // The service has no byte at the asked position: the file on disk
            // reaches the end of the service's file. Judged by the bytes on disk.
            if (pClip->ContentSize() > 0 && onDisk == pClip->ContentSize())
            {
                LOG_INFO(m_log, "File already complete on disk : Size=%lld, FileName=%s", onDisk, file.filePath.c_str());
                RecordCompleteOnDisk(pClip, file);
                record.Remove();
                return S_OK;
            }
            LOG_WARN(m_log, "File on disk does not match the service's, download again : Storage=%lld, "
                     "Content=%lld, FileName=%s", onDisk, pClip->ContentSize(), file.filePath.c_str());
            start = 0;
            continue;
        }
        // An answer cut short that the downloader took for the whole file (a
        // connection closed by the service) is asked for again as long as each
        // answer gets further: the video from where it ends on disk, the other
        // files whole.
        if (!outcome.endedShort || m_task.IsStopRequested() || onDisk <= furthest)
        {
            if (outcome.result == S_OK && file.IsVideo())
                record.Remove();
            return outcome.result;
        }
        LOG_WARN(m_log, "File ended short, download again : Storage=%lld, FileName=%s, URL=%s", onDisk,
                 file.filePath.c_str(), file.url.c_str());
        furthest = onDisk;
        // The video resumes only when the version of its bytes is known.
        start = file.IsVideo() && !m_videoValidator.empty() ? std::max(onDisk, 0LL) : 0;
    }
}

long long ClipFileTransfer::GetResumePosition(IProxyClipData* pClip, const ClipFile& file)
{
    const long long downloaded = pClip->DownloadSize();
    if (!file.IsVideo() || downloaded <= 0 || downloaded >= pClip->ContentSize())
        return 0;
    // Only bytes whose version is recorded are resumed: their size alone does
    // not tell whether the service's file is still the one they came from.
    if (ResumeRecord(m_settings.resumeDirectory, pClip->Id()).Load(file.filePath).empty())
    {
        LOG_WARN(m_log, "No version recorded for the bytes on disk, download again : DB=%lld, FileName=%s",
                 downloaded, file.filePath.c_str());
        return 0;
    }
    // The transfer appends to the file: it resumes where the file really ends,
    // whatever the row says, so that no byte is written twice.
    const long long onDisk = ClipFile::SizeOnDisk(file.filePath);
    if (onDisk == downloaded)
    {
        LOG_INFO(m_log, "Resume download : Start=%lld, Total=%lld, ", downloaded, pClip->ContentSize());
        return downloaded;
    }
    long long start = 0;
    if (onDisk >= 1)
    {
        pClip->SetDownloadSize(onDisk);
        const ProxyClipDataProperty property = ProxyClipDataProperty::DownloadSize;
        m_pRepository->UpdateClip(pClip->Id(), pClip, &property, 1);
        start = onDisk;
    }
    LOG_WARN(m_log, "File size mismatch. : Storage=%lld, DB=%lld, ", onDisk, pClip->DownloadSize());
    return start;
}

void ClipFileTransfer::PrepareResumeRecord(IProxyClipData* pClip, const ClipFile& file,
                                              long long startPosition)
{
    if (!file.IsVideo())
        return;
    const ResumeRecord record(m_settings.resumeDirectory, pClip->Id());
    if (startPosition <= 0)
    {
        m_videoValidator.clear();
        record.Remove();
    }
    else if (!m_settings.resumeDirectory.empty())
    {
        m_videoValidator = record.Load(file.filePath);
    }
    // Without a resume directory a transfer asked for again within this run
    // names the version that the one before it wrote.
}

ClipFileTransfer::TransferOutcome ClipFileTransfer::TransferFile(IProxyClipData* pClip,
                                                                       const ClipFile& file,
                                                                       long long startPosition)
{
    TransferOutcome outcome;
    ComPtr<Trellick::SDK::IFileDownloader> pDownloader;
    HRESULT hr = m_pService->CreateFileDownloader(&pDownloader);
    if (SUCCEEDED(hr) && !pDownloader)
        hr = E_POINTER;
    if (SUCCEEDED(hr))
    {
        pDownloader->SetLogManager(m_pLogManager);
        pDownloader->SetQueueLimitMBSize(m_settings.queueUpperMB, m_settings.queueLowerMB);
        pDownloader->SetAppMemoryLimitMBSize(m_settings.appMemoryUpperMB, m_settings.appMemoryLowerMB);
        // The resumed request names the version of the bytes on disk.
        ComPtr<Trellick::SDK::IFileDownloadValidator> pValidator;
        if (startPosition > 0 && !m_videoValidator.empty() &&
            SUCCEEDED(pDownloader->QueryInterface(Trellick::SDK::IID_IFileDownloadValidator,
                                                  reinterpret_cast<void**>(&pValidator))) &&
            pValidator)
            pValidator->SetValidator(m_videoValidator.c_str());
        hr = pDownloader->StartDownload(file.url.c_str(), true, file.filePath.c_str(), true, startPosition,
                                        kDownloadTimeoutMs);
    }
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to start download.(0x%08X) : FileName=%s, URL=%s", static_cast<unsigned>(hr),
                  file.filePath.c_str(), file.url.c_str());
        outcome.result = E_FAIL;
        return outcome;
    }

    StartMemoryProbe(pDownloader);
    hr = PollTransfer(pDownloader, pClip, file, outcome);
    StopMemoryProbe();
    pDownloader->StopDownload();

    if (!FAILED(hr) && !outcome.rangeRefused)
    {
        UpdateProgress(pDownloader, pClip, file);
        // Complete means the downloader saw the file through and wrote every
        // byte of its known size, an empty side file included. An empty video
        // is no video (an empty 200 from something in the way): the clip's failure.
        const FileDownloadProgress progress = pDownloader->GetDownloadProgress();
        const bool finished = pDownloader->GetDownloadStatus() == FileDownloadStatus::Completed;
        const bool complete = finished && progress.writtenBytes == progress.totalBytes;
        outcome.endedShort = finished && progress.writtenBytes < progress.totalBytes;
        const bool emptyVideo = complete && file.IsVideo() && progress.totalBytes == 0;
        if (emptyVideo)
        {
            LOG_WARN(m_log, "The server sent an empty body for the video : Content-Length=0, FileName=%s, URL=%s",
                     file.filePath.c_str(), file.url.c_str());
            // No empty file stands where the clip goes: it holds nothing to keep.
            if (ClipFile::SizeOnDisk(file.filePath) == 0)
                std::remove(file.filePath.c_str());
        }
        hr = emptyVideo ? E_FAIL : complete ? S_OK : S_FALSE;
    }
    outcome.result = hr;
    return outcome;
}

HRESULT ClipFileTransfer::PollTransfer(Trellick::SDK::IFileDownloader* pDownloader, IProxyClipData* pClip,
                                          const ClipFile& file, TransferOutcome& outcome)
{
    for (;;)
    {
        if (m_task.IsStopRequested())
            return S_FALSE;
        ComPtr<IProxyShotData> pShot;
        if (m_pRepository->GetShot(pClip->ShotID(), &pShot) == S_OK && pShot &&
            (pShot->SuspendFlag() || pShot->Status() == ShotStatus::Error))
            return S_OK;

        const FileDownloadStatus status = pDownloader->GetDownloadStatus();
        if (status == FileDownloadStatus::Failed)
            return FailedTransferResult(pDownloader, pClip, file, outcome);
        if (!IsRunning(status))
            return S_OK;

        const FileDownloadProgress first = pDownloader->GetDownloadProgress();
        const FileDownloadProgress second = pDownloader->GetDownloadProgress();
        const long long remaining = first.totalBytes - second.receivedBytes;
        if (remaining != 0 && second.receivedBytes <= first.totalBytes &&
            static_cast<unsigned long long>(m_task.GetFreeDiskBytes(file.filePath)) <
                2 * static_cast<unsigned long long>(remaining))
        {
            // Space that cannot be measured is a folder that has gone; that,
            // and a folder that refuses files, is said as such.
            const HRESULT folder = SaveDirectoryCheck::Check(m_settings.downloadDirectory, FolderOf(file.filePath));
            if (folder == MODEL_E_NO_SAVE_DIRECTORY || folder == MODEL_E_INVALID_DIRECTORY)
                return folder;
            ShotSuspension::Suspend(m_pRepository, pClip->ShotID());
            return MODEL_E_STORAGE_LESS;
        }
        UpdateProgress(pDownloader, pClip, file);
        if (!m_task.Sleep(kPollMs))
            return S_FALSE;
    }
}

HRESULT ClipFileTransfer::FailedTransferResult(Trellick::SDK::IFileDownloader* pDownloader, IProxyClipData* pClip,
                                                  const ClipFile& file, TransferOutcome& outcome)
{
    std::string text;
    ComPtr<appfw::IErrorInfo> pError;
    if (SUCCEEDED(pDownloader->GetDownloadError(&pError)) && pError)
    {
        try
        {
            text = appfw::ErrorInfoHelper::GetError(pError);
        }
        catch (const std::exception&)
        {
            // the line below goes without the reason
        }
    }
    LOG_ERROR(m_log, "Download error.(%s) : FileName=%s, URL=%s", text.c_str(), file.filePath.c_str(),
              file.url.c_str());

    if (NamesCode(text, Trellick::SDK::FILEDOWNLOAD_E_RANGE_NOT_SATISFIABLE))
    {
        outcome.rangeRefused = true;
        return S_FALSE;
    }
    if (NamesCode(text, AFW_E_FILE_ACCESS))
    {
        // A folder that has gone or refuses files says so.
        const HRESULT folder = SaveDirectoryCheck::Check(m_settings.downloadDirectory, FolderOf(file.filePath));
        if (folder == MODEL_E_NO_SAVE_DIRECTORY || folder == MODEL_E_INVALID_DIRECTORY)
            return folder;
        // The folder takes files but the file took no more bytes: the disk is
        // full (or the file may grow no further). The shot waits for the user.
        ShotSuspension::Suspend(m_pRepository, pClip->ShotID());
        return MODEL_E_STORAGE_LESS;
    }
    if (ExtractNetworkHResult(text) == E_FAIL && text.find("0xA0050005") != std::string::npos)
        return MODEL_E_NO_SAVE_DIRECTORY;
    // The transfer gave up on answers that were a page or text where the
    // video belongs: a cause the user reads on the shot's row.
    if (text.find(kPageRefusal) != std::string::npos)
        return MODEL_E_PAGE_IN_PLACE_OF_VIDEO;
    // Every other end is this clip's failure, whatever its code and its
    // host: a file that is not there, a redirect loop, answers that do not
    // hold, a server that does not answer or drips. The service's own absence
    // shows in its own requests (its feed, a clip's file list). The shot is
    // not suspended: the slot goes to the next clip, and the clip is tried
    // again after its pause.
    LOG_WARN(m_log, "File transfer failed; the clip is tried again later. : FileName=%s, URL=%s",
             file.filePath.c_str(), file.url.c_str());
    return E_FAIL;
}

void ClipFileTransfer::UpdateProgress(Trellick::SDK::IFileDownloader* pDownloader, IProxyClipData* pClip,
                                         const ClipFile& file)
{
    if (!file.IsVideo())
        return;
    const FileDownloadProgress source = pDownloader->GetDownloadProgress();
    ClipDownloadProgress progress;
    progress.progress = source.percent / 100.0f * 0.99f;
    progress.totalBytes = source.totalBytes;
    progress.receivedBytes = source.receivedBytes;
    progress.writtenBytes = source.writtenBytes;
    progress.bytesPerSecond = source.speed;
    progress.remainSeconds = source.remainingTime;
    m_task.SetDownloadProgress(progress);

    KeepResumeRecord(pDownloader, pClip, file);
    // Until the transfer has reported the file's size the row keeps the size
    // it knows, which a resume after a stop relies on.
    const long long contentSize = source.totalBytes > 0 ? source.totalBytes : pClip->ContentSize();
    if (pClip->ContentSize() == contentSize && pClip->DownloadSize() == source.writtenBytes)
        return;
    pClip->SetContentSize(contentSize);
    pClip->SetDownloadSize(source.writtenBytes);
    const ProxyClipDataProperty properties[] = {ProxyClipDataProperty::ContentSize, ProxyClipDataProperty::DownloadSize};
    const HRESULT hr = m_pRepository->UpdateClip(pClip->Id(), pClip, properties, 2);
    if (FAILED(hr))
        LOG_WARN(m_log, "[0x%08X] Failed to update clip database. : FileName=%s, URL=%s", static_cast<unsigned>(hr),
                 file.filePath.c_str(), file.url.c_str());
}

void ClipFileTransfer::KeepResumeRecord(Trellick::SDK::IFileDownloader* pDownloader, IProxyClipData* pClip,
                                           const ClipFile& file)
{
    std::string validator;
    if (!ReadValidator(pDownloader, validator) || validator == m_videoValidator)
        return;
    // The record changes before the row counts bytes of the new version.
    const ResumeRecord record(m_settings.resumeDirectory, pClip->Id());
    if (!record.Save(file.filePath, validator) && !validator.empty() && !m_settings.resumeDirectory.empty())
        LOG_WARN(m_log, "Failed to record the version of the file. : FileName=%s", file.filePath.c_str());
    m_videoValidator = validator;
}

void ClipFileTransfer::RecordCompleteOnDisk(IProxyClipData* pClip, const ClipFile& file)
{
    const long long size = pClip->ContentSize();
    ClipDownloadProgress progress;
    progress.progress = 0.99f;
    progress.totalBytes = size;
    progress.receivedBytes = size;
    progress.writtenBytes = size;
    m_task.SetDownloadProgress(progress);
    pClip->SetDownloadSize(size);
    const ProxyClipDataProperty property = ProxyClipDataProperty::DownloadSize;
    const HRESULT hr = m_pRepository->UpdateClip(pClip->Id(), pClip, &property, 1);
    if (FAILED(hr))
        LOG_WARN(m_log, "[0x%08X] Failed to update clip database. : FileName=%s, URL=%s", static_cast<unsigned>(hr),
                 file.filePath.c_str(), file.url.c_str());
}

void ClipFileTransfer::StartMemoryProbe(Trellick::SDK::IFileDownloader* pDownloader)
{
    m_stopMemoryProbe = false;
    m_memoryProbeThread = std::thread([this, pDownloader] {
        std::unique_lock<std::mutex> lock(m_memoryProbeMutex);
        while (!m_stopMemoryProbe)
        {
            lock.unlock();
            pDownloader->SetUsedAppMemoryMBSize(static_cast<int>(util::PhysicalMemory::getAppMemorySize()));
            lock.lock();
            m_memoryProbeSignal.wait_for(lock, kMemoryProbePeriod, [this] { return m_stopMemoryProbe.load(); });
        }
    });
}

void ClipFileTransfer::StopMemoryProbe()
{
    {
        std::lock_guard<std::mutex> lock(m_memoryProbeMutex);
        m_stopMemoryProbe = true;
    }
    m_memoryProbeSignal.notify_all();
    if (m_memoryProbeThread.joinable())
        m_memoryProbeThread.join();
}

} // namespace Trellick::Model::Service
