/*
 * Uploads one file at a time by HTTP POST on a thread of its own, while callers poll for status,
 * progress and error. StartUpload marks the upload as running and starts UploadThread, which calls
 * RunUpload and turns its result or exception into the final status. The client reports through
 * OnUpdateProgress, whose return value also carries a stop request back. m_controlMutex puts
 * starts and stops in order. m_stateMutex guards status, progress and error, and must not be held
 * during a join, since the upload thread needs it to finish.
 */
#include "FileUploader/FileUploader.h"

#include <system_error>

#include "Http/HttpFailure.h"
#include "appfw/AppFrameworkException.h"
#include "appfw/ErrorInfo.h"
#include "appfw/net/NetworkException.h"
#include "util/String.h"

namespace Trellick::SDK {

using appfw::AppFrameworkException;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;

FileUploader::FileUploader(std::shared_ptr<ServiceConnection> pConnection)
    : Unknown("FileUploader", nullptr), m_pConnection(std::move(pConnection))
{
    m_pError = new appfw::ErrorInfo();
}

// Joins before the members go away, because the thread works on this object, and destroying a
// joinable std::thread would end the process.
FileUploader::~FileUploader()
{
    m_stop = true;
    if (m_uploadThread.joinable())
        m_uploadThread.join();
}

HRESULT FileUploader::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == appfw::net::IID_IHttpUploadEventListener)
        return GetInterface(static_cast<appfw::net::IHttpUploadEventListener*>(this), ppOut);
    if (iid == IID_IFileUploader)
        return GetInterface(static_cast<IFileUploader*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

FileUploadStatus FileUploader::GetUploadStatus()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_status;
}

FileUploadProgress FileUploader::GetUploadProgress()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_progress;
}

HRESULT FileUploader::GetUploadError(appfw::IErrorInfo** ppIError)
{
    if (ppIError == nullptr)
        return E_POINTER;
    *ppIError = nullptr;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    switch (m_status)
    {
    case FileUploadStatus::Idle:
    case FileUploadStatus::Uploading:
        return AFW_E_NOT_OPEN;
    // The temporary ComPtr's reference passes to the caller, who must release it; m_pError keeps
    // its own.
    case FileUploadStatus::Failed:
        *ppIError = ComPtr<appfw::IErrorInfo>(m_pError).Detach();
        return S_OK;
    // Done and Stopped: the upload ended without an error, so the out pointer stays null.
    default:
        return S_FALSE;
    }
}

HRESULT FileUploader::StartUpload(const char* url, bool absoluteUrl, const char* filePath)
{
    if (url == nullptr || filePath == nullptr)
        return E_POINTER;
    if (*url == '\0' || *filePath == '\0')
        return E_INVALIDARG;

    // Held to the end, so that two callers cannot both find no running upload and both start a
    // thread.
    std::lock_guard<std::mutex> control(m_controlMutex);
    if (GetUploadStatus() == FileUploadStatus::Uploading)
        return S_FALSE;
    // The thread of an earlier upload has set its final status and is ending.
    if (m_uploadThread.joinable())
        m_uploadThread.join();

    // A new object for each upload, so one handed out earlier by GetUploadError keeps its text.
    ComPtr<appfw::IErrorInfo> pError(new appfw::ErrorInfo());
    pError->SetSource("FileUploader::StartUpload");
    {
        // Set before the thread exists; otherwise a thread that ends at once could have its final
        // status overwritten with Uploading.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_pError = pError;
        m_status = FileUploadStatus::Uploading;
    }
    m_stop = false;
    try
    {
        // The thread gets its own strings, as the caller's pointers may not outlive this call.
        m_uploadThread = std::thread(&FileUploader::UploadThread, this, std::string(url), absoluteUrl,
                                     std::string(filePath));
    }
    catch (const std::system_error& error)
    {
        const std::string text = AppFrameworkException::FormatMessage(
            "[0x%08X] Failed to start the upload thread. : %s", static_cast<unsigned int>(E_FAIL), error.what());
        // No thread will set a final status here; left at Uploading, later starts would return
        // S_FALSE.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_pError->SetError(text.c_str());
        m_status = FileUploadStatus::Failed;
        return E_FAIL;
    }
    return S_OK;
}

// The stop request is seen at the next OnUpdateProgress, so an upload that ends before that can
// still become Done. The join means the final status is set on return.
HRESULT FileUploader::StopUpload()
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    if (!m_uploadThread.joinable())
        return S_FALSE;
    m_stop = true;
    m_uploadThread.join();
    return S_OK;
}

HRESULT FileUploader::OnDataRequested(void* /*buffer*/, int /*size*/, int* /*pRead*/, int* /*pTotal*/)
{
    // The client sends the file named in the request, not data from here.
    return E_UNEXPECTED;
}

HRESULT FileUploader::OnUpdateProgress(long long sent, long long total)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_progress.sentBytes = sent;
    m_progress.totalBytes = total;
    // 50 of 200 bytes gives 25.0. With no positive total, percent keeps its last value.
    if (total > 0)
        m_progress.percent = static_cast<float>(static_cast<double>(sent) / static_cast<double>(total) * 100.0);
    return m_stop ? S_FALSE : S_OK;
}

// Checks only the part after the last slash, so directories may hold other characters. A space
// (0x20) is refused too: "my file.txt" does not pass.
bool FileUploader::IsAcceptedFileName(const std::string& filePath)
{
    const std::vector<std::string> pieces = util::String::split(filePath, "/");
    const std::string name = pieces.empty() ? filePath : pieces.back();
    for (const char c : name)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E)
            return false;
    }
    return true;
}

void FileUploader::UploadThread(std::string url, bool absoluteUrl, std::string filePath)
{
    HRESULT result;
    std::string failure;
    // An exception leaving the thread function would end the process, so it becomes a failed
    // result with its text.
    try
    {
        result = RunUpload(url, absoluteUrl, filePath);
    }
    catch (const AppFrameworkException& exception)
    {
        result = exception.GetCode();
        failure = exception.what();
    }
    catch (const std::exception& exception)
    {
        result = E_FAIL;
        failure = exception.what();
    }

    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (FAILED(result))
    {
        const std::string text = AppFrameworkException::FormatMessage("[0x%08X] %s", static_cast<unsigned int>(result),
                                                                      failure.c_str());
        m_pError->SetError(text.c_str());
        m_status = FileUploadStatus::Failed;
    }
    else
    {
        // S_FALSE counts as success for FAILED, so it needs its own test to be told from Done.
        m_status = result == S_FALSE ? FileUploadStatus::Stopped : FileUploadStatus::Done;
    }
}

HRESULT FileUploader::RunUpload(const std::string& url, bool absoluteUrl, const std::string& filePath)
{
    if (!IsAcceptedFileName(filePath))
        throw NetworkException("Files with double-byte characters in the file name cannot be uploaded.",
                               AFW_E_FILE_ACCESS);

    ComPtr<IHttpRequest> pRequest;
    HRESULT hr = m_pConnection->CreateHttpRequest(appfw::net::HttpRequestType::POST, url.c_str(), absoluteUrl,
                                                  &pRequest);
    if (FAILED(hr))
        throw NetworkException("Failed to create HTTP request.", hr);
    pRequest->AddFile(filePath.c_str());

    ComPtr<IHttpClient> pClient;
    hr = m_pConnection->GetHttpClient(&pClient);
    if (FAILED(hr))
        throw NetworkException("Failed to create HTTP request.", hr);
    ComPtr<IHttpResponse> pResponse;
    const HRESULT result =
        pClient->Upload(pRequest, static_cast<appfw::net::IHttpUploadEventListener*>(this), &pResponse);
    HttpFailure::Check(pResponse, result);
    return result;
}

} // namespace Trellick::SDK
