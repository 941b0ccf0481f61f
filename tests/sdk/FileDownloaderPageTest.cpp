#include <gtest/gtest.h>

#include <vector>

#include "FileDownloader/BodySniff.h"
#include "FileDownloader/DownloadAnswer.h"
#include "SimulatedService.h"
#include "Trellick/SDK/IFileDownloadValidator.h"
#include "TransferTestSupport.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

// A sign-in portal, a web filter or a proxy answers 200 with a page of its
// own where the service's file was asked for: the page is refused with its
// type and length, and never becomes the file. A type is only a hint: a web
// server without a type table sends the file itself as text/plain, and its
// bytes show it.
namespace {

// Media files of the simulated service's data set used by this file.
constexpr size_t kTypedAsText = 36;   // one per case

TEST(BodySniffTest, ABodyReadsAsAPageOnlyWhenItsFirstBytesAreText)
{
    const std::string tsPacket = "\x47" + std::string(187, 'G');
    const struct
    {
        const char* name;
        std::string body;
        bool page;
    } cases[] = {
        {"empty", "", true},
        {"sign-in page", "<html><body><form>Sign in</form></body></html>", true},
        {"plain notice", "Access denied by the filter.\r\n", true},
        {"text in UTF-8", "Zugriff verweigert \xE2\x80\x93 bitte anmelden.\n", true},
        {"text that starts like a transport stream", "Gateway Timeout", true},
        {"MP4", std::string("\0\0\0\x20" "ftypmp42", 12), false},
        {"QuickTime", "    moov" + std::string(100, 'a'), false},
        {"MXF", "\x06\x0E\x2B\x34\x02\x05\x01\x01", false},
        {"transport stream", tsPacket + tsPacket, false},
        {"NUL byte", std::string("plain\0text", 10), false},
        {"control byte", "text\x01with a control byte", false},
        // Only the first bytes are read: a file that holds text later on stays a file.
        {"binary head, text after", std::string("\x01") + std::string(2000, 'a'), false},
        {"text head, binary past the sniff", std::string(BodySniff::kBytes, 'a') + std::string(1, '\0'), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BodySniff::ReadsAsPage(c.body), c.page);
    }
}

TEST(DownloadAnswerTest, TypedAsAPageIsTextHtmlOrXhtmlWhateverItsCaseAndParameters)
{
    const struct
    {
        const char* type;   // null: no Content-Type
        bool page;
    } cases[] = {
        {"text/html", true},
        {"TEXT/HTML; charset=ISO-8859-1", true},
        {" text/plain ;charset=utf-8", true},
        {"application/xhtml+xml", true},
        {"text/xml", false},
        {"application/xml; charset=utf-8", false},
        {"video/mp4", false},
        {"image/jpeg", false},
        {"application/octet-stream", false},
        {"text/htmlx", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type != nullptr ? c.type : "-");
        std::vector<appfw::net::HttpHeader> headers = {{"Content-Length", "92"}};
        if (c.type != nullptr)
            headers.push_back({"content-type", c.type});
        EXPECT_EQ(DownloadAnswer::Read(headers.data(), static_cast<int>(headers.size())).IsTypedAsPage(), c.page);
    }
}

TEST(SimPageDownloadTest, APageInPlaceOfTheFileIsRefusedAndAnXmlFileIsTaken)
{
    const std::string html = "<html><body><form>Sign in to continue</form></body></html>";
    std::string longPage = "<html><body>";
    while (longPage.size() < 3000)
        longPage += "<p>This network needs you to sign in before you go on.</p>";
    const std::string longRefusal = "[0x80004005] The server sent a page, not the file : Content-Type=text/html, "
                                    "Content-Length=" + std::to_string(longPage.size());
    const struct
    {
        const char* name;
        const char* fault;         // on the case's own path, which the data set does not have
        const char* errorStart;    // null: the download completes with body
        std::string body;
    } cases[] = {
        {"sign-in page", "page:text/html; charset=utf-8:", "[0x80004005] The server sent a page, not the file : "
                                                            "Content-Type=text/html; charset=utf-8, Content-Length=58",
         html},
        {"plain error text", "status:200:", "[0x80004005] The server sent a page, not the file : "
                                            "Content-Type=text/plain; charset=utf-8, Content-Length=28",
         "Access denied by the filter."},
        {"XHTML page", "page:application/xhtml+xml:", "[0x80004005] The server sent a page, not the file : "
                                                      "Content-Type=application/xhtml+xml, Content-Length=58",
         html},
        {"long sign-in page", "page:text/html:", longRefusal.c_str(), longPage},
        {"clip document", "page:text/xml:", nullptr, "<?xml version=\"1.0\"?><ClipMain/>"},
    };
    const ComPtr<IWebService> pService = CreateSimWebService();
    SimControl sim;
    TempDir dir;
    std::vector<ComPtr<IFileDownloader>> downloaders;
    std::vector<std::string> paths;
    // All at once: each refused download takes its few attempts, a second apart.
    for (const auto& c : cases)
    {
        const std::string path = "ftproot/page-test/" + std::to_string(paths.size()) + "/CLIP.MP4";
        sim.AddFault("GET " + path + "=" + c.fault + c.body);
        ComPtr<IFileDownloader> pDownloader;
        ASSERT_EQ(S_OK, pService->CreateFileDownloader(&pDownloader));
        ASSERT_EQ(S_OK, pDownloader->StartDownload(("/" + path).c_str(), false,
                                                   dir.Path(std::to_string(paths.size())).c_str(), true, 0, 10000));
        downloaders.push_back(pDownloader);
        paths.push_back(path);
    }
    for (size_t i = 0; i < downloaders.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string local = dir.Path(std::to_string(i));
        if (c.errorStart == nullptr)
        {
            ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(downloaders[i], std::chrono::seconds(120)))
                << DownloadErrorText(downloaders[i]);
            EXPECT_EQ(ReadFile(local), c.body);
            continue;
        }
        ASSERT_EQ(FileDownloadStatus::Failed, WaitForDownload(downloaders[i], std::chrono::seconds(120)))
            << "it ends by itself";
        EXPECT_EQ(DownloadErrorText(downloaders[i]), c.errorStart);
        EXPECT_FALSE(FileExists(local)) << "no file for answers refused before their first byte";
        EXPECT_EQ(downloaders[i]->GetDownloadProgress().writtenBytes, 0);
        EXPECT_GE(sim.Journal(paths[i]).size(), 2u) << "a page may be a moment's: it is asked for again";
        EXPECT_EQ(S_OK, downloaders[i]->StopDownload());
    }
}

} // namespace

namespace {

// Names the version of the bytes on disk that the download resumes.
void NameVersion(IFileDownloader* pDownloader, const std::string& validator)
{
    ComPtr<IFileDownloadValidator> pValidator;
    ASSERT_EQ(S_OK, pDownloader->QueryInterface(IID_IFileDownloadValidator, reinterpret_cast<void**>(&pValidator)));
    ASSERT_EQ(S_OK, pValidator->SetValidator(validator.c_str()));
}

// The file itself, typed as text by a server without a type table, is taken
// at the first request, whole or resumed, byte for byte.
TEST(SimPageDownloadTest, AVideoTypedAsTextIsTakenByItsBytes)
{
    const struct
    {
        const char* type;
        long long startPos;   // bytes of the file on disk, of the served version
    } cases[] = {
        {"text/plain", 0},
        {"text/html; charset=utf-8", 0},
        {"application/xhtml+xml", 0},
        {"text/plain", 100000},
    };
    const ComPtr<IWebService> pService = CreateSimWebService();
    SimControl sim;
    TempDir dir;
    std::vector<ComPtr<IFileDownloader>> downloaders;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const std::string path = SimControl::MediaFile(kTypedAsText + i);
        sim.AddFault("GET " + path + "=typed:" + cases[i].type);
        const std::string local = dir.Path(std::to_string(i) + ".MP4");
        WriteFile(local, SimControl::SourceBytes(path).substr(0, static_cast<size_t>(cases[i].startPos)));
        ComPtr<IFileDownloader> pDownloader;
        ASSERT_EQ(S_OK, pService->CreateFileDownloader(&pDownloader));
        if (cases[i].startPos > 0)
            NameVersion(pDownloader, SimulatedService::ETagOf(SimulatedService::DataDir() + "/" + path));
        ASSERT_EQ(S_OK, pDownloader->StartDownload(("/" + path).c_str(), false, local.c_str(), true,
                                                   cases[i].startPos, 10000));
        downloaders.push_back(pDownloader);
    }
    for (size_t i = 0; i < downloaders.size(); ++i)
    {
        SCOPED_TRACE(std::string(cases[i].type) + " from " + std::to_string(cases[i].startPos));
        const std::string path = SimControl::MediaFile(kTypedAsText + i);
        ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(downloaders[i], std::chrono::seconds(60)))
            << DownloadErrorText(downloaders[i]);
        EXPECT_TRUE(ReadFile(dir.Path(std::to_string(i) + ".MP4")) == SimControl::SourceBytes(path))
            << "the file differs from the served bytes";
        EXPECT_EQ(sim.Journal(path).size(), 1u) << "taken at the first request";
        EXPECT_EQ(S_OK, downloaders[i]->StopDownload());
    }
}

} // namespace
