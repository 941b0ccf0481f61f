#include <gtest/gtest.h>

#include <vector>

#include "FileDownloader/DownloadAnswer.h"
#include "TransferTestSupport.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

// A sign-in portal, a web filter or a proxy answers 200 with a page of its
// own where the service's file was asked for: the page is refused with its
// type and length, and never becomes the file.
namespace {

TEST(DownloadAnswerTest, APageIsTextHtmlOrXhtmlWhateverItsCaseAndParameters)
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
        EXPECT_EQ(DownloadAnswer::Read(headers.data(), static_cast<int>(headers.size())).IsPage(), c.page);
    }
}

TEST(SimPageDownloadTest, APageInPlaceOfTheFileIsRefusedAndAnXmlFileIsTaken)
{
    const std::string html = "<html><body><form>Sign in to continue</form></body></html>";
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
        EXPECT_EQ(ReadFile(local), "") << "no page in the file";
        EXPECT_EQ(downloaders[i]->GetDownloadProgress().writtenBytes, 0);
        EXPECT_GE(sim.Journal(paths[i]).size(), 2u) << "a page may be a moment's: it is asked for again";
        EXPECT_EQ(S_OK, downloaders[i]->StopDownload());
    }
}

} // namespace
