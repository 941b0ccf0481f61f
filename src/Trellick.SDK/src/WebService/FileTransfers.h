#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

class WebService;

// File transfers: the factories of the transfer objects and the two blocking
// operations that run one transfer each.
// Owned by the web service, which forwards these operations of its interface.
class FileTransfers
{
public:
    FileTransfers(WebService& service, ServiceConnection& connection) : m_service(service), m_connection(connection) {}

    HRESULT CreateFileDownloader(IFileDownloader** ppDownloader);
    HRESULT CreateFileUploader(IFileUploader** ppUploader);
    HRESULT DownloadFile(const char* remotePath, const char* localPath, const char* range,
                         appfw::IErrorInfo** ppError);
    HRESULT UploadFile(const char* localPath, appfw::IErrorInfo** ppError);

private:
    // The transfer objects keep the web service they were made by.
    WebService& m_service;
    ServiceConnection& m_connection;
};

} // namespace Trellick::SDK
