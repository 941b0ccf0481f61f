#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "FaultyFileServer.h"
#include "FaultyServerTest.h"
#include "FileDownloader/DownloadAnswer.h"
#include "MediaVariants.h"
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

namespace {

// Pages in every encoding they come in are refused whatever text type they
// carry, and the containers that players read are taken byte for byte under
// the same types, all judged by their first bytes.
TEST_F(FaultyServerTest, ATextTypedAnswerIsRefusedOnlyWhenItReadsAsAPage)
{
    const auto& containers = MediaVariants::Containers();
    ASSERT_FALSE(containers.empty()) << "ffmpeg made no files";
    struct Case
    {
        MediaVariants::Input input;
        bool page;
        std::unique_ptr<FaultyFileServer> file;
        ComPtr<IFileDownloader> downloader;
    };
    std::vector<Case> cases;
    for (const auto& page : MediaVariants::Pages())
        cases.push_back({page, true, nullptr, nullptr});
    for (const auto& container : containers)
        cases.push_back({container, false, nullptr, nullptr});
    const char* const types[] = {"text/html; charset=utf-8", "text/plain", "application/xhtml+xml"};
    // All at once: each refused download takes its few attempts, a second apart.
    for (size_t i = 0; i < cases.size(); ++i)
    {
        Case& c = cases[i];
        const std::string path = "/typed/" + std::to_string(i) + ".MP4";
        c.file.reset(new FaultyFileServer(m_server, path, c.input.bytes.toStdString(), {}));
        c.file->SetType(types[i % std::size(types)]);
        c.downloader = NewDownloader();
        ASSERT_EQ(S_OK, c.downloader->StartDownload(path.c_str(), false, m_dir.Path(std::to_string(i)).c_str(), true,
                                                    0, 10000));
    }
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.input.name);
        const std::string local = m_dir.Path(std::to_string(i));
        if (c.page)
        {
            ASSERT_EQ(FileDownloadStatus::Failed, WaitForDownload(c.downloader, std::chrono::seconds(120)));
            EXPECT_EQ(DownloadErrorText(c.downloader).find("The server sent a page, not the file"), 13u)
                << DownloadErrorText(c.downloader);
            EXPECT_FALSE(FileExists(local)) << "no file for answers refused before their first byte";
        }
        else
        {
            ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(c.downloader, std::chrono::seconds(120)))
                << DownloadErrorText(c.downloader);
            EXPECT_TRUE(ReadFile(local) == c.input.bytes.toStdString()) << "the file differs from the served bytes";
            EXPECT_EQ(1, c.file->RequestCount()) << "taken at the first request";
        }
        EXPECT_EQ(S_OK, c.downloader->StopDownload());
    }
}

// A video typed as text, whose first bytes are its own (a box head) but whose
// next few kilobytes are text (a metadata box), is cut inside that text: the
// part that continues it begins with text and is taken, not refused as a page.
TEST_F(FaultyServerTest, APartThatContinuesTheFileIsNotJudgedAsAPage)
{
    std::string xml = "<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">";
    while (xml.size() < 3000)
        xml += "<rdf:Description about=\"\">recorded on set, take after take</rdf:Description>";
    const std::string box = std::string("\0\0\0\0uuid", 8) + std::string(16, '\x42') + xml;
    std::string video = std::string("\0\0\0\x18" "ftypisom\0\0\x02\0isomiso2", 24) + box +
                        std::string("\0\0\x10\x08" "mdat", 8) + PatternBytes(4096);
    const uint32_t uuidSize = static_cast<uint32_t>(box.size());
    for (int i = 0; i < 4; ++i)
        video[24 + static_cast<size_t>(i)] = static_cast<char>((uuidSize >> (24 - 8 * i)) & 0xFF);
    FaultyFileServer file(m_server, "/header.MP4", video, {{FileAnswer::Cut, 1500}});
    file.SetVersions({}, "ETag", {"\"v1\""});
    file.SetType("text/plain");
    const std::string local = m_dir.Path("header.MP4");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartDownload("/header.MP4", false, local.c_str(), true, 0, 10000));
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
    EXPECT_TRUE(ReadFile(local) == video) << "the file differs from the served bytes";
    EXPECT_EQ(file.AnsweredRanges(), (std::vector<std::string>{"-", "bytes=1500-"}));
    pDownloader->StopDownload();
}

// The file is made by the first body byte that goes to it: heads with a
// length and a strong ETag, each followed by silence until the request's
// limit ends it, leave no file behind a stop. An empty body that completes
// the file makes it, empty.
TEST_F(FaultyServerTest, NoFileBeforeTheFirstBodyByte)
{
    FaultyFileServer silent(m_server, "/silent.MP4", PatternBytes(200000),
                            std::vector<FileAnswer>(10, {FileAnswer::Stall, 0}));
    silent.SetVersions({}, "ETag", {"\"v1\""});
    FaultyFileServer empty(m_server, "/empty.bin", "", {});
    const std::string silentPath = m_dir.Path("silent.MP4");
    const std::string emptyPath = m_dir.Path("empty.bin");
    ComPtr<IFileDownloader> pSilent = NewDownloader();
    ComPtr<IFileDownloader> pEmpty = NewDownloader();
    ASSERT_EQ(S_OK, pSilent->StartDownload("/silent.MP4", false, silentPath.c_str(), true, 0, 1000));
    ASSERT_EQ(S_OK, pEmpty->StartDownload("/empty.bin", false, emptyPath.c_str(), true, 0, 10000));
    // A head has been judged once it has published the file's size (Qt hands
    // it over with the first body bytes, or at the end of the request).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pSilent->GetDownloadProgress().totalBytes != 200000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(200000, pSilent->GetDownloadProgress().totalBytes);
    EXPECT_EQ(S_OK, pSilent->StopDownload());
    pSilent.Reset();
    EXPECT_FALSE(FileExists(silentPath));

    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pEmpty)) << DownloadErrorText(pEmpty);
    EXPECT_TRUE(FileExists(emptyPath));
    EXPECT_EQ("", ReadFile(emptyPath));
    pEmpty->StopDownload();
}

} // namespace
