#pragma once

#include <memory>

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// File transfers: the factories of the transfer objects and the two blocking
// operations that run one transfer each.
// Owned by the web service, which forwards these operations of its interface.
class FileTransfers
{
public:
    explicit FileTransfers(std::shared_ptr<ServiceConnection> pConnection) : m_pConnection(std::move(pConnection)) {}

    HRESULT CreateFileDownloader(IFileDownloader** ppDownloader);
    HRESULT CreateFileUploader(IFileUploader** ppUploader);
    HRESULT DownloadFile(const char* remotePath, const char* localPath, const char* range,
                         appfw::IErrorInfo** ppError);
    HRESULT UploadFile(const char* localPath, appfw::IErrorInfo** ppError);

private:
    // Shared with each transfer object, which may outlive the web service.
    const std::shared_ptr<ServiceConnection> m_pConnection;
};

} // namespace Trellick::SDK
