#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Trellick/SDK/IFileUploader.h"
#include "WebService/ServiceConnection.h"
#include "appfw/Unknown.h"
#include "appfw/net/IHttpUploadEventListener.h"
#include "comptr.h"

namespace Trellick::SDK {

// Sends one local file to the service as a multipart POST on a thread of its
// own while the caller polls. The HTTP client builds the multipart body from
// the file named in the request; this object only follows the progress and
// answers the stop. It writes no log lines.
class FileUploader : public Unknown, public IFileUploader, public appfw::net::IHttpUploadEventListener
{
public:
    // The connection's request creation and HTTP client carry the upload; the
    // uploader shares its ownership, so it may outlive the web service.
    explicit FileUploader(std::shared_ptr<ServiceConnection> pConnection);
    ~FileUploader() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IFileUploader
    FileUploadStatus GetUploadStatus() override;
    FileUploadProgress GetUploadProgress() override;
    HRESULT GetUploadError(appfw::IErrorInfo** ppIError) override;
    HRESULT StartUpload(const char* url, bool absoluteUrl, const char* filePath) override;
    HRESULT StopUpload() override;

    // IHttpUploadEventListener
    HRESULT OnDataRequested(void* buffer, int size, int* pRead, int* pTotal) override;
    HRESULT OnUpdateProgress(long long sent, long long total) override;

    // Whether the service accepts the file name of filePath (its last "/"
    // piece): printable ASCII without blanks only.
    static bool IsAcceptedFileName(const std::string& filePath);

private:
    void UploadThread(std::string url, bool absoluteUrl, std::string filePath);
    HRESULT RunUpload(const std::string& url, bool absoluteUrl, const std::string& filePath);

    const std::shared_ptr<ServiceConnection> m_pConnection;
    std::mutex m_controlMutex;   // serialises StartUpload and StopUpload
    std::mutex m_stateMutex;     // guards status, progress and error object
    FileUploadStatus m_status = FileUploadStatus::Idle;
    FileUploadProgress m_progress;
    ComPtr<appfw::IErrorInfo> m_pError;
    std::thread m_uploadThread;
    std::atomic<bool> m_stop{false};
};

} // namespace Trellick::SDK
