/*
 * Runs the web service's file transfers against the simulated service and compares three things:
 * the result code, the bytes on disk and the requests that the service has logged. The fixture
 * gives a test its own web service, journal view and temporary directory. Expected bytes come
 * straight from the data set's directory, not through the service. The last test needs no service,
 * because its calls end at their arguments or at the missing client.
 */
#include <gtest/gtest.h>

#include "SimulatedService.h"
#include "ErrorText.h"
#include "TransferTestSupport.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

namespace {

// Media files of the data set used by the web service's transfers.
enum MediaIndex : size_t
{
    // Positions in the sorted list that SimControl::MediaFile builds, so the data set needs at
    // least 33 media files.
    kWholeFile = 30,
    kRange = 31,
    kUploaded = 32,
};

// The remote path of a data set file for DownloadFile: below "ftproot/".
std::string RemotePath(const std::string& relativePath)
{
    // Cuts the first 8 characters without looking at them: "ftproot/a/b.MP4" becomes "a/b.MP4".
    // The argument must begin with that directory.
    return relativePath.substr(std::string("ftproot/").size());
}

class TransferTest : public ::testing::Test
{
protected:
    TransferTest() : m_pService(CreateSimWebService()) {}

    ComPtr<IWebService> m_pService;
    // Made before the test body runs, so that its starting point in the journal lies before the
    // test's own transfers.
    SimControl m_sim;
    TempDir m_dir;
};

TEST_F(TransferTest, DownloadFileFetchesTheWholeFileWithoutRange)
{
    const std::string path = SimControl::MediaFile(kWholeFile);
    const std::string local = m_dir.Path("whole.MP4");
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, m_pService->DownloadFile(RemotePath(path).c_str(), local.c_str(), nullptr, &pError));
    EXPECT_FALSE(pError);
    // Compared inside EXPECT_TRUE, which keeps the binary content out of a failure message.
    EXPECT_TRUE(ReadFile(local) == SimControl::SourceBytes(path));
    const auto journal = m_sim.Journal(path);
    // Journal leaves out the request without an account that precedes the challenge, so one
    // download counts as one entry.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_TRUE(journal[0]["range"].is_null());
    EXPECT_EQ(journal[0]["ignoreTraffic"], "true");
    EXPECT_EQ(journal[0]["raw_path"], "/" + path);
}

TEST_F(TransferTest, DownloadFileWithRangeSendsItOnce)
{
    const std::string path = SimControl::MediaFile(kRange);
    const std::string local = m_dir.Path("range.MP4");
    ASSERT_EQ(S_OK, m_pService->DownloadFile(RemotePath(path).c_str(), local.c_str(), "bytes=0-99", nullptr));
    // Both ends of a byte range are included, so 0-99 is 100 bytes.
    EXPECT_TRUE(ReadFile(local) == SimControl::SourceBytes(path).substr(0, 100));
    const auto journal = m_sim.Journal(path);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0]["range"], "bytes=0-99");
}

TEST_F(TransferTest, FailedDownloadReportsBothCodes)
{
    const struct
    {
        const char* name;
        std::string remotePath;
        std::string localPath;
        const char* range;
        // The error text is compared up to here only; what follows, such as the file name, differs
        // from run to run.
        const char* textStart;
    } cases[] = {
        {"missing remote file", "none/missing.MP4", m_dir.Path("missing.MP4"), "bytes=0-",
         "[0x80004005] [0xA0050015] Failed to send HTTP request. : 404"},
        {"unwritable local path", RemotePath(SimControl::MediaFile(kWholeFile)), m_dir.Path("no/such/dir/x.MP4"),
         nullptr, "[0x80004005] [0xA0010106] Failed to open file : FileName="},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ComPtr<appfw::IErrorInfo> pError;
        // The first code in the text is this E_FAIL, 0x80004005; the second tells the cause.
        EXPECT_EQ(E_FAIL, m_pService->DownloadFile(c.remotePath.c_str(), c.localPath.c_str(), c.range, &pError));
        ASSERT_TRUE(pError);
        EXPECT_EQ(ErrorText::Source(pError), "WebService::DownloadFile()");
        EXPECT_EQ(ErrorText::Error(pError).rfind(c.textStart, 0), 0u) << ErrorText::Error(pError);
        EXPECT_FALSE(FileExists(c.localPath));
        // The error pointer is optional: without it the same failure gives the same result.
        EXPECT_EQ(E_FAIL, m_pService->DownloadFile(c.remotePath.c_str(), c.localPath.c_str(), c.range, nullptr));
    }
}

TEST_F(TransferTest, UploadFileSendsTheFileOrReportsTheRefusal)
{
    const std::string source = SimControl::SourceBytes(SimControl::MediaFile(kUploaded));
    // Both files hold the same bytes and the names differ in the blank alone, so the refusal below
    // comes from the name.
    const std::string good = m_dir.Path("transfer_032.MP4");
    const std::string blank = m_dir.Path("transfer 032.MP4");
    WriteFile(good, source);
    WriteFile(blank, source);

    ASSERT_EQ(S_OK, m_pService->UploadFile(good.c_str(), nullptr));
    // Reads what the service stored from its data directory on disk.
    EXPECT_TRUE(ReadFile(SimulatedService::DataDir() + "/upload/transfer_032.MP4") == source);

    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, m_pService->UploadFile(blank.c_str(), &pError));
    ASSERT_TRUE(pError);
    EXPECT_EQ(ErrorText::Source(pError), "WebService::UploadFile()");
    EXPECT_EQ(ErrorText::Error(pError),
              "[0x80004005] [0xA0010106] Files with double-byte characters in the file name cannot be uploaded.");
}

TEST(TransferArguments, AreCheckedBeforeTheClient)
{
    ComPtr<IWebService> pService = CreateWebService("http://127.0.0.1:9/");
    EXPECT_EQ(E_POINTER, pService->DownloadFile(nullptr, "x", nullptr, nullptr));
    EXPECT_EQ(E_POINTER, pService->DownloadFile("x", nullptr, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, pService->DownloadFile("", "x", nullptr, nullptr));
    EXPECT_EQ(E_POINTER, pService->UploadFile(nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, pService->UploadFile("", nullptr));

    // With valid arguments the missing client decides the result, and no error info is made for
    // it.
    pService->SetHttpClient(nullptr);
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->DownloadFile("x", "y", nullptr, &pError));
    EXPECT_EQ(AFW_E_NOT_OPEN, pService->UploadFile("y", &pError));
    EXPECT_FALSE(pError);
}

} // namespace
