/*
 * These tests drive file uploads through the public uploader interface and check both what the
 * caller sees and what reaches the server. The fixture tests send to a simulated service, wait for
 * the final status and then look up the request in the service's journal by file name. The stop
 * test runs its own local HTTP server, and the argument test needs no server because it checks
 * return codes and calls the progress listener directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "FileUploader/FileUploader.h"
#include "SimulatedService.h"
#include "ErrorText.h"
#include "TransferTestSupport.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

namespace {

// Media files of the data set whose bytes the upload tests send.
enum MediaIndex : size_t
{
    kUploaded = 20,
    kDirectoryWithBlank = 21,
};

// Journal paths carry no leading slash, while StartUpload is given the same path with one.
const char kUploadPath[] = "rest/upload/proxy";

// The value of a part header, empty when absent.
std::string PartHeader(const nlohmann::json& part, const std::string& name)
{
    // Each header is a name and value pair. Names are compared case-sensitively and the first
    // match wins.
    for (const auto& header : part["headers"])
        if (header[0].get<std::string>() == name)
            return header[1].get<std::string>();
    return std::string();
}

// The journal entries of uploads whose file part carries fileName.
std::vector<nlohmann::json> UploadsOf(SimControl& sim, const std::string& fileName)
{
    std::vector<nlohmann::json> found;
    for (const auto& entry : sim.Journal(kUploadPath))
    {
        // Indexing a const JSON object with a missing key is undefined, so entries without parts
        // must be skipped before the loop below.
        if (!entry.contains("parts"))
            continue;
        // The quotes are part of the search text, so only a whole file name matches: "clip.MOV"
        // does not find "myclip.MOV".
        for (const auto& part : entry["parts"])
            if (PartHeader(part, "Content-Disposition").find("filename=\"" + fileName + "\"") != std::string::npos)
                found.push_back(entry);
    }
    return found;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own service object,
// simulation control and temporary directory.
class UploadTest : public ::testing::Test
{
protected:
    UploadTest() : m_pService(CreateSimWebService()) {}

    ComPtr<IFileUploader> NewUploader()
    {
        ComPtr<IFileUploader> pUploader;
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // one, hence EXPECT here.
        EXPECT_EQ(S_OK, m_pService->CreateFileUploader(&pUploader));
        return pUploader;
    }

    std::string UploadError(IFileUploader* pUploader)
    {
        ComPtr<appfw::IErrorInfo> pError;
        pUploader->GetUploadError(&pError);
        return ErrorText::Error(pError);
    }

    ComPtr<IWebService> m_pService;
    SimControl m_sim;
    TempDir m_dir;
};

TEST_F(UploadTest, MovFileArrivesAsOnePartNamedFile)
{
    const std::string source = SimControl::SourceBytes(SimControl::MediaFile(kUploaded));
    const std::string local = m_dir.Path("clip.MOV");
    WriteFile(local, source);

    ComPtr<IFileUploader> pUploader = NewUploader();
    ComPtr<appfw::IErrorInfo> pError;
    // GetUploadError tells three states apart: AFW_E_NOT_OPEN before a start, S_FALSE after a
    // success and S_OK with an error object after a failure.
    EXPECT_EQ(AFW_E_NOT_OPEN, pUploader->GetUploadError(&pError));
    EXPECT_EQ(S_FALSE, pUploader->StopUpload()) << "never started";

    ASSERT_EQ(S_OK, pUploader->StartUpload("/rest/upload/proxy", false, local.c_str()));
    ASSERT_EQ(FileUploadStatus::Done, WaitForUpload(pUploader)) << UploadError(pUploader);
    EXPECT_EQ(S_FALSE, pUploader->GetUploadError(&pError));

    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole media file, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadFile(SimulatedService::DataDir() + "/upload/clip.MOV") == source);
    const auto uploads = UploadsOf(m_sim, "clip.MOV");
    // The size checks are ASSERTs because the lines below index the first element.
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0]["parts"].size(), 1u);
    const auto& part = uploads[0]["parts"][0];
    EXPECT_EQ(PartHeader(part, "Content-Disposition"), "form-data; name=\"file\"; filename=\"clip.MOV\"");
    EXPECT_EQ(PartHeader(part, "Content-Type"), "video/quicktime");
    EXPECT_EQ(part["size"].get<size_t>(), source.size());

    const FileUploadProgress progress = pUploader->GetUploadProgress();
    EXPECT_EQ(progress.sentBytes, progress.totalBytes);
    EXPECT_FLOAT_EQ(progress.percent, 100.0f);
    // Stopping a finished upload still returns S_OK, unlike the S_FALSE of one that was never
    // started.
    EXPECT_EQ(S_OK, pUploader->StopUpload());
}

TEST_F(UploadTest, NameOutsidePrintableAsciiIsRefusedBeforeSending)
{
    // The cases are a blank, a two-byte UTF-8 letter, the DEL character and a tab. A blank is
    // refused too, although it is often counted as printable. A hex escape takes in every hex
    // digit that follows, so the dot after it is what ends it.
    for (const std::string name : {"clip 001.MP4", "clip\xC3\xA9.MP4", "clip\x7F.MP4", "clip\t.MP4"})
    {
        SCOPED_TRACE(name);
        const std::string local = m_dir.Path(name);
        WriteFile(local, "data");
        ComPtr<IFileUploader> pUploader = NewUploader();
        // The refusal does not come back from StartUpload, which returns S_OK; it shows up as a
        // Failed status with an error object.
        ASSERT_EQ(S_OK, pUploader->StartUpload("/rest/upload/proxy", false, local.c_str()));
        ASSERT_EQ(FileUploadStatus::Failed, WaitForUpload(pUploader));
        EXPECT_EQ(UploadError(pUploader),
                  "[0xA0010106] Files with double-byte characters in the file name cannot be uploaded.");
        ComPtr<appfw::IErrorInfo> pError;
        EXPECT_EQ(S_OK, pUploader->GetUploadError(&pError));
        EXPECT_EQ(ErrorText::Source(pError), "FileUploader::StartUpload");
        EXPECT_TRUE(UploadsOf(m_sim, name).empty());
    }
    EXPECT_TRUE(FileUploader::IsAcceptedFileName("/tmp/clip_001.MP4"));
    EXPECT_TRUE(FileUploader::IsAcceptedFileName("clip_001.MP4"));
}

TEST_F(UploadTest, OnlyTheFileNameIsChecked)
{
    // The blank sits in the directory only. The same character in the file name is refused, so
    // reaching Done shows that the path before the last slash is not checked.
    std::filesystem::create_directory(m_dir.Path("with blank"));
    const std::string local = m_dir.Path("with blank/clip_021.MP4");
    WriteFile(local, SimControl::SourceBytes(SimControl::MediaFile(kDirectoryWithBlank)));
    ComPtr<IFileUploader> pUploader = NewUploader();
    ASSERT_EQ(S_OK, pUploader->StartUpload("/rest/upload/proxy", false, local.c_str()));
    EXPECT_EQ(FileUploadStatus::Done, WaitForUpload(pUploader)) << UploadError(pUploader);
    ASSERT_EQ(UploadsOf(m_sim, "clip_021.MP4").size(), 1u);
    // The part's type follows the extension: .MP4 gives video/mp4 here, as .MOV gives
    // video/quicktime above.
    EXPECT_EQ(PartHeader(UploadsOf(m_sim, "clip_021.MP4")[0]["parts"][0], "Content-Type"), "video/mp4");
}

TEST(FileUploaderStop, EndsAnUploadInProgress)
{
    HttpTestServer server;
    // The handler would accept the upload, so a stop that had no effect could not end in the
    // Failed status expected below.
    server.Handle("/rest/upload/proxy", [](const HttpTestRequest&, HttpTestConnection& connection) {
        connection.Respond(200, "OK", "");
    });
    TempDir dir;
    const std::string local = dir.Path("big.MP4");
    // 32 MiB, or 33,554,432 bytes, is meant to keep the transfer running when StopUpload is called
    // right after the start.
    const size_t size = 32 * 1024 * 1024;
    WriteFile(local, PatternBytes(size));
    ComPtr<IWebService> pService = CreateWebService(server.Origin());
    ComPtr<IFileUploader> pUploader;
    ASSERT_EQ(S_OK, pService->CreateFileUploader(&pUploader));
    // The first progress report after the stop aborts the transfer.
    ASSERT_EQ(S_OK, pUploader->StartUpload("/rest/upload/proxy", false, local.c_str()));
    EXPECT_EQ(S_OK, pUploader->StopUpload());
    // The status is read without waiting, so StopUpload must not return before the upload has
    // ended. A stopped upload counts as Failed, and a second stop then gives S_FALSE.
    EXPECT_EQ(FileUploadStatus::Failed, pUploader->GetUploadStatus()) << "stopped before the server answered";
    EXPECT_LT(pUploader->GetUploadProgress().sentBytes, static_cast<int64_t>(size));
    EXPECT_TRUE(server.Requests().empty()) << "the server never received the whole body";
    EXPECT_EQ(S_FALSE, pUploader->StopUpload());
}

TEST(FileUploaderArguments, AreCheckedBeforeAnythingStarts)
{
    ComPtr<IWebService> pService = CreateWebService("http://127.0.0.1:9/");
    ComPtr<IFileUploader> pUploader;
    ASSERT_EQ(S_OK, pService->CreateFileUploader(&pUploader));
    // A null address gives E_POINTER, while an empty local path gives E_INVALIDARG. Both come back
    // from the call itself, not through the upload status.
    EXPECT_EQ(E_POINTER, pUploader->StartUpload(nullptr, false, "f"));
    EXPECT_EQ(E_INVALIDARG, pUploader->StartUpload("u", false, ""));
    EXPECT_EQ(E_POINTER, pUploader->GetUploadError(nullptr));

    ComPtr<appfw::net::IHttpUploadEventListener> pListener;
    ASSERT_EQ(S_OK, pUploader.As(appfw::net::IID_IHttpUploadEventListener, pListener));
    // The preset 7 shows that the refused call leaves the output value untouched; no upload has
    // been started, so there is no data to ask for.
    int total = 7;
    EXPECT_EQ(E_UNEXPECTED, pListener->OnDataRequested(nullptr, 0, nullptr, &total));
    EXPECT_EQ(total, 7);
    // 50 of 200 bytes is 25 percent. The next report has a total of 0, which cannot be divided by,
    // so the byte counts become 70 and 0 while the percent stays at 25.
    EXPECT_EQ(S_OK, pListener->OnUpdateProgress(50, 200));
    EXPECT_EQ(S_OK, pListener->OnUpdateProgress(70, 0));
    const FileUploadProgress progress = pUploader->GetUploadProgress();
    EXPECT_EQ(progress.sentBytes, 70);
    EXPECT_EQ(progress.totalBytes, 0);
    EXPECT_FLOAT_EQ(progress.percent, 25.0f) << "a zero total leaves the percent";

    // This comes last because the service creates no more uploaders once its HTTP client is gone.
    pService->SetHttpClient(nullptr);
    ComPtr<IFileUploader> pNone;
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->CreateFileUploader(&pNone));
}

} // namespace
