#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HttpTestServer.h"
#include "WaitFor.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "Trellick/SDK/IFileUploader.h"
#include "Trellick/SDK/IWebService.h"
#include "WebService/ServiceConnection.h"
#include "appfw/IErrorInfo.h"
#include "appfw/net/IHttpClient.h"
#include "comptr.h"

// Helpers of the transfer tests: a web service over a real Qt HTTP client, the
// simulated service's test controls, and files.
namespace TransferTestSupport {

// A new Qt HTTP client from the framework library.
ComPtr<appfw::net::IHttpClient> CreateHttpClient();
// A web service with a real HTTP client, set to baseUrl and the account.
ComPtr<Trellick::SDK::IWebService> CreateWebService(const std::string& baseUrl, const std::string& user = "",
                                                    const std::string& password = "");
// A web service set to the simulated service.
ComPtr<Trellick::SDK::IWebService> CreateSimWebService();
// A connection with a real HTTP client, set to baseUrl and the account: what
// a transfer object made by hand works through.
std::shared_ptr<Trellick::SDK::ServiceConnection> CreateConnection(const std::string& baseUrl,
                                                                   const std::string& user = "",
                                                                   const std::string& password = "");

// The simulated service's test controls. Tests share one instance and run in
// parallel: each works on files of its own and reads only its own part of
// the journal.
class SimControl
{
public:
    SimControl();

    // Adds a fault rule such as "GET ftproot/x.MP4=close:65536@1".
    void AddFault(const std::string& rule);
    // Authenticated requests of path (relative to the base URL) in the journal
    // since this object was made.
    std::vector<nlohmann::json> Journal(const std::string& path);

    // The media file number index (by sorted path) of the data set, relative to
    // the base URL ("ftproot/..."); each test takes its own index.
    static std::string MediaFile(size_t index);
    // The bytes of a file that the service serves, by its path relative to the base URL.
    static std::string SourceBytes(const std::string& relativePath);

private:
    std::string Send(const char* method, const std::string& path, const std::string& body, int* pStatus = nullptr);

    ComPtr<appfw::net::IHttpClient> m_pClient;
    long long m_firstSeq = 0;
};

// A directory of its own under the system's temporary directory, removed again.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Root() const { return m_path; }

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// Polls the downloader until its status leaves 2, 3 and 4; returns the final status.
Trellick::SDK::FileDownloadStatus WaitForDownload(Trellick::SDK::IFileDownloader* pDownloader,
                                                  std::chrono::milliseconds limit = std::chrono::seconds(30));
Trellick::SDK::FileUploadStatus WaitForUpload(Trellick::SDK::IFileUploader* pUploader,
                                              std::chrono::milliseconds limit = std::chrono::seconds(30));

// Answers a GET with body (206 from the start of a "bytes=N-" range), named by
// one strong ETag, sending piece bytes every gapMs milliseconds, until the
// client goes away.
void ServePaced(const HttpTestRequest& request, HttpTestConnection& connection, const std::string& body, size_t piece,
                int gapMs);
// Bytes that differ from one position to the next, so that misplaced data shows.
std::string PatternBytes(size_t size);

// The downloader's error text (empty unless its status is 7).
std::string DownloadErrorText(Trellick::SDK::IFileDownloader* pDownloader);

} // namespace TransferTestSupport
