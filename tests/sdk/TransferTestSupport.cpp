/*
 * Gives the transfer tests their web services, connections, test controls, files and a slow HTTP
 * answer. Setup that fails throws a std::runtime_error, so a test does not run on with half of it.
 * SimControl speaks to the service's admin URL through a client of its own and remembers where the
 * journal stood when it was made; Journal later counts from there. The wait functions poll until a
 * transfer has settled or the limit is over, and then return whatever the status is.
 */
#include "TransferTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ErrorText.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "Trellick/SDK/TrellickSDK.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;

namespace {

NetworkSettings Account(const std::string& baseUrl, const std::string& user, const std::string& password)
{
    NetworkSettings settings;
    settings.url = baseUrl;
    settings.userId = user;
    settings.password = password;
    return settings;
}

} // namespace

namespace TransferTestSupport {

// Throws instead of returning null, so callers pass the client on unchecked.
ComPtr<IHttpClient> CreateHttpClient()
{
    ComPtr<IHttpClient> pClient = CreateRealHttpClient();
    if (!pClient)
        throw std::runtime_error("cannot create the Qt HTTP client");
    return pClient;
}

ComPtr<IWebService> CreateWebService(const std::string& baseUrl, const std::string& user, const std::string& password)
{
    ComPtr<IWebService> pService;
    if (FAILED(TrellickSDK_CreateInstance(CLSID_WebService, IID_IWebService, reinterpret_cast<void**>(&pService))))
        throw std::runtime_error("cannot create the web service");
    pService->SetNetworkSettings(Account(baseUrl, user, password));
    pService->SetHttpClient(CreateHttpClient());
    return pService;
}

ComPtr<IWebService> CreateSimWebService()
{
    return CreateWebService(SimulatedService::Url(), SimulatedService::User(), SimulatedService::Password());
}

std::shared_ptr<ServiceConnection> CreateConnection(const std::string& baseUrl, const std::string& user,
                                                    const std::string& password)
{
    auto pConnection = std::make_shared<ServiceConnection>();
    if (FAILED(pConnection->SetNetworkSettings(Account(baseUrl, user, password))))
        throw std::runtime_error("cannot set the connection to " + baseUrl);
    pConnection->SetHttpClient(CreateHttpClient());
    return pConnection;
}

// Keeps the highest sequence number found in the journal. If that is 57, Journal returns entries
// from 58 on; with an empty journal it stays 0.
SimControl::SimControl() : m_pClient(CreateHttpClient())
{
    std::istringstream lines(Send("GET", "journal", std::string()));
    std::string line;
    while (std::getline(lines, line))
    {
        if (!line.empty())
            m_firstSeq = std::max(m_firstSeq, nlohmann::json::parse(line).value("seq", 0LL));
    }
}

// A method other than "POST" goes out as a GET, and its body is dropped. The status goes to
// pStatus if one is given; it is for the caller to judge.
std::string SimControl::Send(const char* method, const std::string& path, const std::string& body, int* pStatus)
{
    const bool post = std::string(method) == "POST";
    ComPtr<IHttpRequest> pRequest;
    m_pClient->CreateRequest(post ? HttpRequestType::POST : HttpRequestType::GET, &pRequest);
    pRequest->SetURL((SimulatedService::AdminUrl() + path).c_str());
    if (post)
        pRequest->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    ComPtr<IHttpResponse> pResponse;
    if (FAILED(m_pClient->SendRequest(pRequest, &pResponse, 0)))
    {
        // Comes first so that its own exception, if it throws one, takes the place of the general
        // message below.
        SimulatedService::ThrowIfGone();
        throw std::runtime_error("the simulated service's admin request failed: " + path);
    }
    int status = 0;
    pResponse->GetStatusCode(&status);
    if (pStatus != nullptr)
        *pStatus = status;
    // The first call asks for the length alone, the second fills a buffer of that size. An empty
    // body skips the second call.
    int length = 0;
    pResponse->GetContent(nullptr, 0, &length);
    std::string content(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        pResponse->GetContent(reinterpret_cast<unsigned char*>(&content[0]), length, nullptr);
    return content;
}

void SimControl::AddFault(const std::string& rule)
{
    // A refused rule throws, since a test would otherwise run without the fault it relies on and
    // could pass for the wrong reason.
    int status = 0;
    const std::string answer = Send("POST", "faults", rule, &status);
    if (status != 200)
        throw std::runtime_error("fault rule refused: " + rule + ": " + answer);
}

std::vector<nlohmann::json> SimControl::Journal(const std::string& path)
{
    std::vector<nlohmann::json> entries;
    std::istringstream lines(Send("GET", "journal", std::string()));
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty())
            continue;
        // The entry is not const, so reading "user" from one that lacks it yields null and the
        // entry counts as unauthenticated.
        nlohmann::json entry = nlohmann::json::parse(line);
        // The client asks without the account first and again after the challenge:
        // only the authenticated requests count.
        if (entry.value("seq", 0LL) > m_firstSeq && entry.value("path", std::string()) == path &&
            !entry["user"].is_null())
            entries.push_back(std::move(entry));
    }
    // Tests read the result by position, so journal[0] has to be the earliest request.
    std::sort(entries.begin(), entries.end(),
              [](const nlohmann::json& a, const nlohmann::json& b) { return a["seq"] < b["seq"]; });
    return entries;
}

// The order of directory iteration is unspecified; sorting makes an index mean the same file in
// each run, as long as the media files stay the same.
std::string SimControl::MediaFile(size_t index)
{
    const std::filesystem::path root = SimulatedService::DataDir();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "ftproot"))
    {
        // The extension is compared with its case, so ".mp4" does not count.
        if (entry.is_regular_file() && entry.path().extension() == ".MP4")
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    if (index >= files.size())
        throw std::runtime_error("the data set has too few media files");
    return files[index];
}

std::string SimControl::SourceBytes(const std::string& relativePath)
{
    return ReadFile(SimulatedService::DataDir() + "/" + relativePath);
}

TempDir::TempDir()
{
    // mkdtemp replaces the six X in place, so it needs a writable buffer, which then holds the
    // real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "transfer-test-XXXXXX").string();
    if (::mkdtemp(&pattern[0]) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The overload with an error code does not throw for a file that cannot be removed, as a
    // destructor must not.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// A file that cannot be opened gives an empty string, just like an empty file; FileExists tells
// the two apart.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The stream closes at the end of the function, so a caller can hand the path on at once.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

FileDownloadStatus WaitForDownload(IFileDownloader* pDownloader, std::chrono::milliseconds limit)
{
    WaitFor(
        [pDownloader] {
            // Read once per poll, so that the three comparisons judge the same status.
            const FileDownloadStatus status = pDownloader->GetDownloadStatus();
            return status != FileDownloadStatus::Downloading && status != FileDownloadStatus::Received &&
                   status != FileDownloadStatus::Suspended;
        },
        limit);
    // After a timeout this is still a running status, so the caller's comparison with the expected
    // one fails.
    return pDownloader->GetDownloadStatus();
}

FileUploadStatus WaitForUpload(IFileUploader* pUploader, std::chrono::milliseconds limit)
{
    WaitFor([pUploader] { return pUploader->GetUploadStatus() != FileUploadStatus::Uploading; }, limit);
    return pUploader->GetUploadStatus();
}

void ServePaced(const HttpTestRequest& request, HttpTestConnection& connection, const std::string& body, size_t piece,
                int gapMs)
{
    size_t start = 0;
    const std::string range = request.Header("Range");
    // The number is read up to the "-", and an end after it is ignored: "bytes=400-" starts at
    // 400. A start beyond the body is cut to its size.
    if (range.rfind("bytes=", 0) == 0)
        start = std::min(static_cast<size_t>(std::stoull(range.substr(6))), body.size());
    // "bytes=0-" is answered like a request without a range, with 200 and the whole body.
    std::string head = start > 0 ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Length: " + std::to_string(body.size() - start) + "\r\nETag: \"paced\"\r\n";
    // For a body of 1000 bytes and start 400, the length above is 600 and this line says "bytes
    // 400-999/1000".
    if (start > 0)
        head += "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(body.size() - 1) + "/" +
                std::to_string(body.size()) + "\r\n";
    if (!connection.Send(head + "\r\n"))
        return;
    // piece must be above 0, or the position would not move. The last piece may be shorter, since
    // substr stops at the end.
    for (size_t position = start; position < body.size(); position += piece)
    {
        if (!connection.Send(body.substr(position, piece)))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
}

std::string PatternBytes(size_t size)
{
    std::string bytes(size, '\0');
    // i * 7 alone would repeat after 256 bytes; the i / 251 term shifts the pattern, so byte 0 is
    // 0 and byte 256 is 1.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::string DownloadErrorText(IFileDownloader* pDownloader)
{
    ComPtr<appfw::IErrorInfo> pError;
    pDownloader->GetDownloadError(&pError);
    return pError ? ErrorText::Error(pError) : std::string();
}

} // namespace TransferTestSupport
