/*
 * Creates download and upload objects on a shared connection, and offers blocking calls that run
 * one transfer from start to finish. A blocking call makes its object through the matching
 * factory, starts it, then polls its status until it leaves the running states. Failures met on
 * the way are thrown as exceptions and turned at the end of the call into an HRESULT and error
 * details by ReportFailure. Bad arguments and a missing HTTP client are returned directly instead,
 * leaving ppError untouched.
 */
#include <chrono>
#include <thread>

#include "FileDownloader/FileDownloader.h"
#include "FileUploader/FileUploader.h"
#include "WebService/FileTransfers.h"
#include "WebService/RequestConventions.h"
#include "appfw/ErrorInfoHelper.h"

// File transfers: the factories of the transfer objects and the two blocking
// operations that run one transfer each.

namespace Trellick::SDK {

using appfw::net::NetworkException;
using RequestConventions::ReportFailure;

namespace {

// Pause between two status checks, and so roughly the longest delay in noticing the end: a
// transfer that finishes 1.2 seconds after the first check is seen at about 1.5 seconds.
constexpr auto kPollPeriod = std::chrono::milliseconds(500);
// Passed to StartDownload only. The range download takes no such argument, and the polling loop
// does not use it.
constexpr int kDownloadTimeoutMs = 10000;

// The error text of a failed transfer, or fallback when it has none.
std::string TransferErrorText(appfw::IErrorInfo* pError, const char* fallback)
{
    // GetError is called only when there is an error object. A missing object and an empty text
    // both lead to the fallback, so the exception always carries a message.
    const std::string text = pError != nullptr ? appfw::ErrorInfoHelper::GetError(pError) : std::string();
    return text.empty() ? std::string(fallback) : text;
}

} // namespace

HRESULT FileTransfers::CreateFileDownloader(IFileDownloader** ppDownloader)
{
    // The client is tested before the pointer, so a call that fails on both counts gets
    // AFW_E_NOT_OPEN.
    if (!m_pConnection->HasHttpClient())
        return AFW_E_NOT_OPEN;
    if (ppDownloader == nullptr)
        return E_POINTER;
    auto* pDownloader = new FileDownloader(m_pConnection);
    return pDownloader->NonDelegatingQueryInterface(IID_IFileDownloader, reinterpret_cast<void**>(ppDownloader));
}

HRESULT FileTransfers::CreateFileUploader(IFileUploader** ppUploader)
{
    if (!m_pConnection->HasHttpClient())
        return AFW_E_NOT_OPEN;
    if (ppUploader == nullptr)
        return E_POINTER;
    auto* pUploader = new FileUploader(m_pConnection);
    return pUploader->NonDelegatingQueryInterface(IID_IFileUploader, reinterpret_cast<void**>(ppUploader));
}

HRESULT FileTransfers::DownloadFile(const char* remotePath, const char* localPath, const char* range,
                                 appfw::IErrorInfo** ppError)
{
    if (localPath == nullptr || remotePath == nullptr)
        return E_POINTER;
    if (*localPath == '\0' || *remotePath == '\0')
        return E_INVALIDARG;
    try
    {
        ComPtr<IFileDownloader> pDownloader;
        const HRESULT created = CreateFileDownloader(&pDownloader);
        if (FAILED(created))
            return created;

        // The remote path is appended as it stands: "a/b.bin" becomes "/ftproot/a/b.bin". It
        // should come without a leading slash, or the result has two in a row.
        const std::string url = std::string("/ftproot/") + remotePath;
        // A null or empty range asks for the whole file; any other text is handed on without being
        // checked here.
        const HRESULT started =
            range == nullptr || *range == '\0'
                ? pDownloader->StartDownload(url.c_str(), false, localPath, true, 0, kDownloadTimeoutMs)
                : pDownloader->StartRangeDownload(url.c_str(), false, localPath, range, true);
        if (FAILED(started))
        {
            ComPtr<appfw::IErrorInfo> pTransferError;
            pDownloader->GetDownloadError(&pTransferError);
            // Keeps the code that the start returned. A failure during the transfer is known only
            // from the status, so that one is reported as E_FAIL.
            throw NetworkException(TransferErrorText(pTransferError, "Failed to start the download."), started);
        }

        FileDownloadStatus status = pDownloader->GetDownloadStatus();
        // Received and Suspended count as still running, so a suspended download keeps the caller
        // waiting. A status not named here or in the Failed test ends the wait as a success, which
        // matters when a new one is introduced.
        while (status == FileDownloadStatus::Downloading || status == FileDownloadStatus::Received ||
               status == FileDownloadStatus::Suspended)
        {
            std::this_thread::sleep_for(kPollPeriod);
            status = pDownloader->GetDownloadStatus();
        }
        if (status == FileDownloadStatus::Failed)
        {
            ComPtr<appfw::IErrorInfo> pTransferError;
            pDownloader->GetDownloadError(&pTransferError);
            throw NetworkException(TransferErrorText(pTransferError, "Failed to download the file."), E_FAIL);
        }
        pDownloader->StopDownload();
        return S_OK;
    }
    catch (const NetworkException& failure)
    {
        return ReportFailure(failure, "DownloadFile", ppError);
    }
    catch (const appfw::AppFrameworkException& failure)
    {
        // Wrapped in a NetworkException because that is the type handed to ReportFailure; message
        // and code are carried over.
        return ReportFailure(NetworkException(failure.what(), failure.GetCode()), "DownloadFile", ppError);
    }
}

// Follows the same steps as DownloadFile, with a fixed service path and no choice of range. Blocks
// the calling thread until the upload ends.
HRESULT FileTransfers::UploadFile(const char* localPath, appfw::IErrorInfo** ppError)
{
    if (localPath == nullptr)
        return E_POINTER;
    if (*localPath == '\0')
        return E_INVALIDARG;
    try
    {
        ComPtr<IFileUploader> pUploader;
        const HRESULT created = CreateFileUploader(&pUploader);
        if (FAILED(created))
            return created;

        const HRESULT started = pUploader->StartUpload("/rest/upload/proxy", false, localPath);
        if (FAILED(started))
        {
            ComPtr<appfw::IErrorInfo> pTransferError;
            pUploader->GetUploadError(&pTransferError);
            throw NetworkException(TransferErrorText(pTransferError, "Failed to start the upload."), started);
        }

        FileUploadStatus status = pUploader->GetUploadStatus();
        // Uploading is the only state waited on, unlike the three of a download.
        while (status == FileUploadStatus::Uploading)
        {
            std::this_thread::sleep_for(kPollPeriod);
            status = pUploader->GetUploadStatus();
        }
        if (status == FileUploadStatus::Failed)
        {
            ComPtr<appfw::IErrorInfo> pTransferError;
            pUploader->GetUploadError(&pTransferError);
            throw NetworkException(TransferErrorText(pTransferError, "Failed to upload the file."), E_FAIL);
        }
        // Reached only when the upload did not fail; the failure branches leave by throwing before
        // it.
        pUploader->StopUpload();
        return S_OK;
    }
    catch (const NetworkException& failure)
    {
        return ReportFailure(failure, "UploadFile", ppError);
    }
    catch (const appfw::AppFrameworkException& failure)
    {
        return ReportFailure(NetworkException(failure.what(), failure.GetCode()), "UploadFile", ppError);
    }
}

} // namespace Trellick::SDK
