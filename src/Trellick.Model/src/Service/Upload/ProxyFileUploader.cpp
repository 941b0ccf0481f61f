/*
 * Uploads one file per run on the thread of its base task and leaves the outcome for the owner to
 * read. The owner calls SetRequest and then Start; OnStart clears the last outcome, and OnRun
 * passes the stored id and path to UploadFile, which creates an uploader from the web service and
 * polls it until it ends or a stop is requested. Progress is an atomic and can be read during the
 * run, while the outcome is plain data to be read after it.
 */
#include "Service/Upload/ProxyFileUploader.h"

#include <exception>

#include "Service/Upload/ProxyUploadManager.h"
#include "Trellick/SDK/IFileUploader.h"
#include "appfw/ErrorInfoHelper.h"
#include "comptr.h"

namespace Trellick::Model::Service {

namespace {

constexpr const char* kUploadPath = "/rest/upload/proxy";
// A stop request is noticed between two polls, so ending a busy worker can take about this long.
constexpr int kProgressPollMs = 500;

} // namespace

// GetWebService gives a pointer without a reference, so the manager's service mutex must be held
// until AddRef is done. A null service is accepted here; the run then fails with AFW_E_NOT_OPEN.
ProxyFileUploader::ProxyFileUploader(ProxyUploadManager& manager, const char* name)
    : AsyncTaskBase(name != nullptr ? name : "ProxyFileUploader"), m_manager(manager),
      m_pWebService(manager.GetWebService())
{
    if (m_pWebService != nullptr)
        m_pWebService->AddRef();
}

ProxyFileUploader::~ProxyFileUploader()
{
    // The thread runs OnRun of this class and uses the web service: end it first.
    Stop(-1);
    if (m_pWebService != nullptr)
        m_pWebService->Release();
    m_pWebService = nullptr;
}

void ProxyFileUploader::SetRequest(long long fileId, const std::string& filePath)
{
    m_fileId = fileId;
    m_filePath = filePath;
}

HRESULT ProxyFileUploader::OnStart()
{
    // A worker is used for many files, so the result of the previous one must be gone before the
    // new run.
    m_outcome = UploadResult();
    return S_OK;
}

HRESULT ProxyFileUploader::OnStop()
{
    return S_OK;
}

HRESULT ProxyFileUploader::OnRun()
{
    LOG_INFO(m_log, "Start proxy file upload. : FileID=%lld, FileName=%s", m_fileId, m_filePath.c_str());
    const HRESULT hr = UploadFile(m_fileId, m_filePath);
    m_outcome.hr = hr;
    // S_FALSE is a success code to FAILED, so the stopped case needs its own test before plain
    // success.
    if (FAILED(hr))
        LOG_ERROR(m_log, "[0x%08X] Failed to upload proxy file : FileID=%lld, FileName=%s", static_cast<unsigned>(hr),
                  m_outcome.fileId, m_outcome.fileName.c_str());
    else if (hr == S_FALSE)
        LOG_INFO(m_log, "Cancel to upload proxy file : FileID=%lld, FileName=%s", m_outcome.fileId,
                 m_outcome.fileName.c_str());
    else
        LOG_INFO(m_log, "Finish to upload proxy file : FileID=%lld, FileName=%s", m_outcome.fileId,
                 m_outcome.fileName.c_str());
    return hr;
}

HRESULT ProxyFileUploader::UploadFile(long long fileId, const std::string& filePath)
{
    // Set before anything can fail, so that the manager can name the file even when no uploader
    // was made.
    m_outcome.fileId = fileId;
    m_outcome.fileName = filePath;
    m_progress = 0.0f;

    ComPtr<Trellick::SDK::IFileUploader> pUploader;
    HRESULT hr = m_pWebService != nullptr ? m_pWebService->CreateFileUploader(&pUploader) : AFW_E_NOT_OPEN;
    if (SUCCEEDED(hr) && !pUploader)
        hr = E_FAIL;
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to create file uploader. : FileName=%s", static_cast<unsigned>(hr),
                  filePath.c_str());
        return hr;
    }

    hr = pUploader->StartUpload(kUploadPath, false, filePath.c_str());
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "[0x%08X] Failed to start upload : FileName=%s", static_cast<unsigned>(hr),
                  filePath.c_str());
        return hr;
    }

    HRESULT result = S_FALSE;
    bool failed = false;
    // A failure sets failed and keeps E_FAIL; a finished upload and a stop request are both
    // settled by the byte counts after the loop.
    while (!IsStopRequested())
    {
        const auto status = pUploader->GetUploadStatus();
        if (status == Trellick::SDK::FileUploadStatus::Failed)
        {
            std::string text;
            ComPtr<appfw::IErrorInfo> pError;
            if (SUCCEEDED(pUploader->GetUploadError(&pError)) && pError)
            {
                try
                {
                    text = appfw::ErrorInfoHelper::GetError(pError.Get());
                }
                catch (const std::exception&)
                {
                    // the line below goes out without the uploader's text
                }
            }
            LOG_ERROR(m_log, "Upload error.(%s) : FileName=%s", text.c_str(), filePath.c_str());
            result = E_FAIL;
            failed = true;
            break;
        }
        if (status != Trellick::SDK::FileUploadStatus::Uploading)
        {
            result = S_OK;
            break;
        }
        const Trellick::SDK::FileUploadProgress progress = pUploader->GetUploadProgress();
        // A total below 1 gives 0 instead of a division by zero; 50 of 200 bytes gives 0.25.
        m_progress = progress.totalBytes < 1
                         ? 0.0f
                         : static_cast<float>(static_cast<double>(progress.sentBytes) /
                                              static_cast<double>(progress.totalBytes));
        Sleep(kProgressPollMs);
    }

    pUploader->StopUpload();
    if (!failed)
    {
        // The counts are read again after the stop: 150 of 200 bytes gives S_FALSE, while 200 of
        // 200 gives S_OK even if a stop was requested meanwhile.
        const Trellick::SDK::FileUploadProgress progress = pUploader->GetUploadProgress();
        result = progress.sentBytes < progress.totalBytes ? S_FALSE : S_OK;
    }
    return result;
}

} // namespace Trellick::Model::Service
