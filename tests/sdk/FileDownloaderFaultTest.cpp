#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "FileDownloader/DownloadAnswer.h"
#include "FaultyFileServer.h"
#include "FaultyServerTest.h"
#include "FileDownloader/FileDownloader.h"
#include "RecordingLogManager.h"
#include "Trellick/SDK/IFileDownloadValidator.h"
#include "TransferTestSupport.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using namespace TransferTestSupport;

// Resumable downloads from servers that misbehave: every byte of the file
// arrives in its place, or the download does not report completion.
namespace {

TEST_F(FaultyServerTest, FileArrivesIntactWhateverTheAnswers)
{
    using A = FileAnswer;
    const struct
    {
        const char* name;
        std::vector<FileAnswer> answers;
        long long startPos;
        std::vector<std::string> ranges;   // Range header of each request, "-" for none
    } cases[] = {
        {"gzip body cut mid-way", {{A::Gzip}}, 0, {"-", "bytes=150000-"}},
        {"shorter ranges than asked", {{A::ShortRange, 100000}, {A::ShortRange, 100000}}, 1000,
         {"bytes=1000-", "bytes=101000-", "bytes=201000-"}},
        {"range starting before the asked position", {{A::Cut, 65536}, {A::ShiftedRange, 4096}}, 0,
         {"-", "bytes=65536-", "-"}},
        {"range from the first byte", {{A::Cut, 65536}, {A::WholeAs206}}, 0, {"-", "bytes=65536-", "-"}},
        {"range of a larger file", {{A::Cut, 65536}, {A::OtherTotal, 1000}}, 0, {"-", "bytes=65536-", "-"}},
        {"whole file for a range", {{A::Cut, 65536}, {A::IgnoreRange}}, 0, {"-", "bytes=65536-"}},
        {"whole file for a range, cut again", {{A::Cut, 65536}, {A::IgnoreRange, 131072}}, 0,
         {"-", "bytes=65536-", "-"}},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string body = PatternBytes(300000);
        const std::string path = "/file" + std::to_string(++index) + ".MP4";
        FaultyFileServer file(m_server, path, body, c.answers);
        file.SetVersions({}, "ETag", {"\"v1\""});
        const std::string local = m_dir.Path(path.substr(1));
        WriteFile(local, body.substr(0, static_cast<size_t>(c.startPos)));

        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        ComPtr<IFileDownloadValidator> pValidator;
        ASSERT_EQ(S_OK, pDownloader.As(IID_IFileDownloadValidator, pValidator));
        ASSERT_EQ(S_OK, pValidator->SetValidator(c.startPos > 0 ? "\"v1\"" : ""));
        ASSERT_EQ(S_OK, pDownloader->StartDownload(path.c_str(), false, local.c_str(), false, c.startPos, 10000));
        ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
        EXPECT_TRUE(ReadFile(local) == body) << "the file differs from the served bytes";
        const FileDownloadProgress progress = pDownloader->GetDownloadProgress();
        EXPECT_EQ(progress.writtenBytes, static_cast<int64_t>(body.size()));
        EXPECT_EQ(progress.totalBytes, static_cast<int64_t>(body.size()));

        for (const auto& request : RequestsFor(path))
            EXPECT_EQ(request.Header("Accept-Encoding"), "identity");
        EXPECT_EQ(file.AnsweredRanges(), c.ranges);
        pDownloader->StopDownload();
    }
}

// Whether wanted lies in found in its order, other items between.
bool ContainsInOrder(const std::vector<std::string>& found, const std::vector<std::string>& wanted)
{
    auto next = found.begin();
    for (const std::string& item : wanted)
    {
        next = std::find(next, found.end(), item);
        if (next == found.end())
            return false;
        ++next;
    }
    return true;
}

// A file that changes on the server between two requests of a download, same
// size: the download ends with the bytes of one version, never with the first
// bytes of one and the rest of the other. Bytes are resumed only under a strong
// validator (a strong ETag, or a Last-Modified date that the answer's Date
// shows to be a minute old or more), named again in If-Range; without one the
// whole file is asked for again.
TEST_F(FaultyServerTest, ResumeNeverSplicesTwoVersionsOfTheFile)
{
    using A = FileAnswer;
    constexpr size_t kSize = 300000;
    constexpr size_t kHalf = 150000;
    const std::string first = PatternBytes(kSize);
    std::string second = first;
    for (char& byte : second)
        byte = static_cast<char>(~byte);
    const std::vector<std::string> etags = {"\"v1\"", "\"v2\""};
    const std::vector<std::string> weakEtags = {"W/\"v1-a\"", "W/\"v2-b\""};
    const std::vector<std::string> dates = {"Mon, 04 Mar 2024 08:00:00 GMT", "Tue, 05 Mar 2024 08:00:00 GMT"};
    const std::string later = "Wed, 06 Mar 2024 08:00:00 GMT";    // a Date that makes both dates strong
    const std::string sameTime = "Mon, 04 Mar 2024 08:00:30 GMT"; // too close to the dates
    const std::string range = "bytes=" + std::to_string(kHalf) + "-";
    const struct
    {
        const char* name;
        const char* header;                   // what names the versions ("" nothing)
        std::vector<std::string> validators;  // of the first and the second version
        std::string date;                     // the answers' Date ("" none)
        bool honoursIfRange;
        std::vector<FileAnswer> answers;
        bool restarted;                       // the first half on disk, its validator handed over
        std::vector<std::string> ranges;      // Range and If-Range of each request, "-" for none
        std::vector<std::string> ifRanges;
        bool changed;                         // the file ends as the second version
        bool strong;                          // the validators are strong: the downloader names its bytes
    } cases[] = {
        {"unchanged", "ETag", etags, "", true, {{A::Cut, kHalf}}, false, {"-", range}, {"-", etags[0]}, false, true},
        {"changed after a cut", "ETag", etags, "", true, {{A::Cut, kHalf}, {A::Changed}}, false, {"-", range},
         {"-", etags[0]}, true, true},
        {"changed after a cut, named by date", "Last-Modified", dates, later, true, {{A::Cut, kHalf}, {A::Changed}},
         false, {"-", range}, {"-", dates[0]}, true, true},
        {"changed after a cut, If-Range ignored", "ETag", etags, "", false, {{A::Cut, kHalf}, {A::Changed}}, false,
         {"-", range, "-"}, {"-", etags[0], "-"}, true, true},
        {"changed after an answer ended early, If-Range ignored", "ETag", etags, "", false,
         {{A::ChunkedEnd, kHalf}, {A::Changed}}, false, {"-", range, "-"}, {"-", etags[0], "-"}, true, true},
        {"unchanged across a restart", "ETag", etags, "", true, {}, true, {range}, {etags[0]}, false, true},
        {"changed across a restart", "ETag", etags, "", true, {{A::Changed}}, true, {range}, {etags[0]}, true, true},
        {"changed across a restart, If-Range ignored", "ETag", etags, "", false, {{A::Changed}}, true, {range, "-"},
         {etags[0], "-"}, true, true},
        {"changed after a cut, weak ETag only", "ETag", weakEtags, "", true, {{A::Cut, kHalf}, {A::Changed}}, false,
         {"-", "-"}, {"-", "-"}, true, false},
        {"unchanged after a cut, weak ETag only", "ETag", weakEtags, "", true, {{A::Cut, kHalf}}, false, {"-", "-"},
         {"-", "-"}, false, false},
        {"changed after a cut, no validator", "", {}, "", true, {{A::Cut, kHalf}, {A::Changed}}, false, {"-", "-"},
         {"-", "-"}, true, false},
        {"changed after a cut, date without a later Date", "Last-Modified", dates, "", true,
         {{A::Cut, kHalf}, {A::Changed}}, false, {"-", "-"}, {"-", "-"}, true, false},
        {"changed after a cut, date as new as the answer", "Last-Modified", dates, sameTime, true,
         {{A::Cut, kHalf}, {A::Changed}}, false, {"-", "-"}, {"-", "-"}, true, false},
        {"changed across a restart, no validator", "", {}, "", true, {{A::Changed}}, true, {"-"}, {"-"}, true, false},
        {"unchanged across a restart, no validator", "", {}, "", true, {}, true, {"-"}, {"-"}, false, false},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = "/version" + std::to_string(++index) + ".MP4";
        FaultyFileServer file(m_server, path, first, c.answers);
        file.SetVersions({second}, c.header, c.validators, c.honoursIfRange);
        file.SetDate(c.date);
        const std::string local = m_dir.Path(path.substr(1));
        const long long startPos = c.restarted ? static_cast<long long>(kHalf) : 0;
        WriteFile(local, first.substr(0, static_cast<size_t>(startPos)));

        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        if (c.restarted && c.strong)
        {
            ComPtr<IFileDownloadValidator> pValidator;
            ASSERT_EQ(S_OK, pDownloader.As(IID_IFileDownloadValidator, pValidator));
            ASSERT_EQ(S_OK, pValidator->SetValidator(c.validators[0].c_str()));
        }
        ASSERT_EQ(S_OK, pDownloader->StartDownload(path.c_str(), false, local.c_str(), false, startPos, 10000));
        ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);

        EXPECT_TRUE(ReadFile(local) == (c.changed ? second : first)) << "the file is not one version";
        EXPECT_EQ(pDownloader->GetDownloadProgress().writtenBytes, static_cast<int64_t>(kSize));
        EXPECT_EQ(ValidatorOf(pDownloader), c.strong ? c.validators[c.changed ? 1 : 0] : std::string());
        // A retry under load may add requests; those the case names come in
        // their order, and no range is asked without a strong validator.
        std::vector<std::string> asked;
        const std::vector<std::string> ranges = file.AnsweredRanges();
        const std::vector<std::string> ifRanges = file.AnsweredIfRanges();
        for (size_t i = 0; i < ranges.size() && i < ifRanges.size(); ++i)
        {
            asked.push_back(ranges[i] + " if " + ifRanges[i]);
            if (ranges[i] != "-")
            {
                EXPECT_TRUE(c.strong && ifRanges[i] != "-") << "a range asked without a strong validator: " << ranges[i];
            }
        }
        std::vector<std::string> named;
        for (size_t i = 0; i < c.ranges.size(); ++i)
            named.push_back(c.ranges[i] + " if " + c.ifRanges[i]);
        EXPECT_TRUE(ContainsInOrder(asked, named)) << testing::PrintToString(asked);
        pDownloader->StopDownload();
    }
}

// A chunked body whose framing breaks (a chunk-size line of garbage or of a
// number too large) looks complete to Qt's HTTP layer. Where the size of the
// file is known, from an earlier answer of the same version, the body is not
// taken for the whole file; bytes beyond that size never reach the file; and a
// Content-Length beside the chunks is no size: the progress stays within 100 %.
TEST_F(FaultyServerTest, BrokenChunkedBodyIsNeverTakenForTheWholeFile)
{
    using A = FileAnswer;
    constexpr size_t kSize = 300000;
    const std::string body = PatternBytes(kSize);
    const std::string half = "bytes=150000-";
    const struct
    {
        const char* name;
        std::vector<FileAnswer> answers;
        std::vector<std::string> ranges;   // Range header of each request, "-" for none
    } cases[] = {
        {"chunk size of garbage after a cut", {{A::Cut, 150000}, {A::ChunkedGarbage, 200000}}, {"-", half, "-"}},
        {"chunk size too large after a cut", {{A::Cut, 150000}, {A::ChunkedOverflow, 200000}}, {"-", half, "-"}},
        {"Content-Length beside the chunks", {{A::ChunkedWithLength, kSize / 2}}, {"-", "bytes=300000-"}},
        {"Content-Length beside the chunks after a cut", {{A::Cut, 150000}, {A::ChunkedWithLength, 1000}},
         {"-", half}},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = "/chunked" + std::to_string(++index) + ".MP4";
        FaultyFileServer file(m_server, path, body, c.answers, 16 * 1024, 5);
        file.SetVersions({}, "ETag", {"\"v1\""});
        const std::string local = m_dir.Path(path.substr(1));

        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        ASSERT_EQ(S_OK, pDownloader->StartDownload(path.c_str(), false, local.c_str(), false, 0, 10000));
        float maxPercent = 0.0f;
        while (pDownloader->GetDownloadStatus() == FileDownloadStatus::Downloading)
        {
            maxPercent = std::max(maxPercent, pDownloader->GetDownloadProgress().percent);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
        EXPECT_TRUE(ReadFile(local) == body) << "the file differs from the served bytes: " << ReadFile(local).size();
        const FileDownloadProgress progress = pDownloader->GetDownloadProgress();
        EXPECT_EQ(progress.writtenBytes, static_cast<int64_t>(kSize));
        EXPECT_EQ(progress.totalBytes, static_cast<int64_t>(kSize));
        EXPECT_LE(maxPercent, 100.0f);
        EXPECT_EQ(progress.percent, 100.0f);
        EXPECT_EQ(file.AnsweredRanges(), c.ranges);
        pDownloader->StopDownload();
    }
}

// A body without a known size (chunked, its framing broken or ended early as
// if whole) is the whole file only at a size the server states: a 416 naming
// that size for the bytes after it. More bytes under a strong validator are
// taken as the rest; without one the file is asked for whole again. A server
// that cannot tell (no ranges, or a 416 without the size) proves nothing: the
// download ends failed at once with the reason, also when its answers are
// broken at the same byte every time and so agree.
TEST_F(FaultyServerTest, SizelessAnswerIsTheWholeFileOnlyAtASizeTheServerStates)
{
    using A = FileAnswer;
    constexpr size_t kSize = 300000;
    const std::string body = PatternBytes(kSize);
    const std::string half = "bytes=150000-";
    const std::string end = "bytes=300000-";
    const std::string v1 = "\"v1\"";
    const std::string noRanges = "[0x80004005] The server states no size of the file and serves no ranges : Position=";
    const std::string unconfirmed = "[0x80004005] The server does not confirm the end of the file : Position=300000";
    const struct
    {
        const char* name;
        std::vector<FileAnswer> answers;
        std::string etag;                   // the file's ETag ("" none)
        std::vector<std::string> ranges;    // Range and If-Range of each request, "-" for none
        std::vector<std::string> ifRanges;
        std::string error;                  // the download's error; empty: it completes
    } cases[] = {
        {"ended early as if whole", {{A::ChunkedEnd, 150000}}, v1, {"-", half}, {"-", v1}, ""},
        {"chunk size of garbage", {{A::ChunkedGarbage, 150000}}, v1, {"-", half}, {"-", v1}, ""},
        {"ended early, no validator", {{A::ChunkedEnd, 150000}}, "", {"-", half, "-"}, {"-", "-", "-"}, ""},
        {"whole", {{A::ChunkedEnd, kSize}}, v1, {"-", end}, {"-", v1}, ""},
        {"whole, no validator", {{A::ChunkedEnd, kSize}}, "", {"-", end}, {"-", "-"}, ""},
        {"whole, no ranges served", {{A::ChunkedWhole}, {A::ChunkedWhole}}, v1, {"-", end}, {"-", v1},
         noRanges + "300000"},
        {"whole, a length beside, no ranges served", {{A::ChunkedWhole, 1000}, {A::ChunkedWhole, 1000}}, "",
         {"-", end}, {"-", "-"}, noRanges + "300000"},
        {"whole, its end refused without a size", {{A::ChunkedEnd, kSize}, {A::Bare416}, {A::ChunkedEnd, kSize}},
         v1, {"-", end}, {"-", v1}, unconfirmed + ", Content-Range="},
        {"ended early, no ranges served", {{A::ChunkedEnd, 150000}, {A::ChunkedWhole}, {A::ChunkedWhole}}, v1,
         {"-", half}, {"-", v1}, noRanges + "150000"},
        {"cut at the same byte every time, no ranges served", std::vector<FileAnswer>(8, {A::ChunkedGarbage, 150000}),
         v1, {"-", half}, {"-", v1}, noRanges + "150000"},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = "/sizeless" + std::to_string(++index) + ".MP4";
        FaultyFileServer file(m_server, path, body, c.answers, 16 * 1024);
        file.SetVersions({}, "ETag", {c.etag});
        const std::string local = m_dir.Path(path.substr(1));

        ComPtr<IFileDownloader> pDownloader = NewDownloader();
        ASSERT_EQ(S_OK, pDownloader->StartDownload(path.c_str(), false, local.c_str(), false, 0, 10000));
        const FileDownloadStatus status = WaitForDownload(pDownloader);
        EXPECT_EQ(file.AnsweredRanges(), c.ranges);
        EXPECT_EQ(file.AnsweredIfRanges(), c.ifRanges);
        if (!c.error.empty())
        {
            EXPECT_EQ(FileDownloadStatus::Failed, status);
            EXPECT_EQ(DownloadErrorText(pDownloader), c.error);
            continue;
        }
        ASSERT_EQ(FileDownloadStatus::Completed, status) << DownloadErrorText(pDownloader);
        EXPECT_TRUE(ReadFile(local) == body) << "the file differs from the served bytes: " << ReadFile(local).size();
        const FileDownloadProgress progress = pDownloader->GetDownloadProgress();
        EXPECT_EQ(progress.writtenBytes, static_cast<int64_t>(kSize));
        EXPECT_EQ(progress.totalBytes, static_cast<int64_t>(kSize));
        EXPECT_EQ(progress.percent, 100.0f);
        pDownloader->StopDownload();
    }
}

// Addresses of another kind than http and https (a file of this machine, ...)
// are refused by every start, with the reason as the download's error.
TEST_F(FaultyServerTest, OnlyHttpAndHttpsUrlsAreFetched)
{
    const std::string secret = m_dir.Path("secret.txt");
    WriteFile(secret, "a file of this machine");
    const std::string local = m_dir.Path("copy.bin");
    using Start = std::function<HRESULT(IFileDownloader*, const std::string&)>;
    const std::pair<const char*, Start> starts[] = {
        {"resumable", [&](IFileDownloader* p, const std::string& url) {
             return p->StartDownload(url.c_str(), true, local.c_str(), false, 0, 10000);
         }},
        {"range", [&](IFileDownloader* p, const std::string& url) {
             return p->StartRangeDownload(url.c_str(), true, local.c_str(), "bytes=0-9", false);
         }},
        {"post", [&](IFileDownloader* p, const std::string& url) {
             return p->StartDownloadByPost(url.c_str(), true, local.c_str(), nullptr);
         }},
    };
    const std::string refused[] = {"file://" + secret, "FILE://" + secret, "file:" + secret,
                                   "ftp://127.0.0.1/x", "data:text/plain,x", "httpx://127.0.0.1/x", secret};
    for (const std::string& url : refused)
    {
        for (const auto& start : starts)
        {
            SCOPED_TRACE(url + " " + start.first);
            ComPtr<IFileDownloader> pDownloader = NewDownloader();
            EXPECT_EQ(E_INVALIDARG, start.second(pDownloader, url));
            EXPECT_EQ(FileDownloadStatus::Failed, pDownloader->GetDownloadStatus());
            EXPECT_EQ(DownloadErrorText(pDownloader).rfind("[0x80070057] Only http and https URLs are downloaded.", 0),
                      0u)
                << DownloadErrorText(pDownloader);
            EXPECT_FALSE(FileExists(local));
        }
    }
    const auto lines = m_pLog->Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecordingLogManager::Line& line) {
        return line.message == "Only http and https URLs are downloaded. : URL=file://" + secret;
    }));

    // The scheme is read in any case.
    const std::string body = PatternBytes(1000);
    FaultyFileServer file(m_server, "/ok.MP4", body, {});
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, starts[0].second(pDownloader, "HTTP" + m_server.Origin().substr(4) + "/ok.MP4"));
    ASSERT_EQ(FileDownloadStatus::Completed, WaitForDownload(pDownloader)) << DownloadErrorText(pDownloader);
    EXPECT_TRUE(ReadFile(local) == body);
}

// A Last-Modified date names one exact version only when the answer was sent
// a minute or more after it (a file may change twice within its second).
TEST(DownloadAnswerTest, NamesTheVersionByStrongETagElseByAnOldEnoughDate)
{
    const std::string date = "Mon, 04 Mar 2024 08:00:00 GMT";
    const std::string minuteLater = "Mon, 04 Mar 2024 08:01:00 GMT";
    const std::string longTag = "\"" + std::string(300, 'a') + "\"";
    const struct
    {
        const char* etag;   // null: no such header
        const char* lastModified;
        const char* sent;   // the Date header, null: none
        std::string validator;
    } cases[] = {
        {"\"v1\"", date.c_str(), nullptr, "\"v1\""},
        {"W/\"v1\"", date.c_str(), minuteLater.c_str(), ""},       // beside an ETag a date may not go into If-Range
        {"W/\"v1\"", date.c_str(), nullptr, ""},
        {"W/\"v1\"", nullptr, minuteLater.c_str(), ""},
        {nullptr, date.c_str(), minuteLater.c_str(), date},
        {nullptr, date.c_str(), "Tue, 05 Mar 2024 00:00:00 GMT", date},
        {nullptr, date.c_str(), "Mon, 04 Mar 2024 08:00:59 GMT", ""},   // within the minute
        {nullptr, date.c_str(), date.c_str(), ""},
        {nullptr, date.c_str(), "Sun, 03 Mar 2024 08:00:00 GMT", ""},   // older than the file
        {nullptr, date.c_str(), "Monday, 04-Mar-24 08:05:00 GMT", ""},  // not the preferred form
        {nullptr, "Mon, 04 Mxr 2024 08:00:00 GMT", minuteLater.c_str(), ""},
        {"v1", nullptr, nullptr, ""},                                   // not quoted
        {"\"a\"b\"", nullptr, nullptr, ""},
        {"\"v\x01\"", nullptr, nullptr, ""},
        {longTag.c_str(), nullptr, nullptr, ""},
        {nullptr, "Mon,\r\n 04 Mar", minuteLater.c_str(), ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.etag != nullptr ? c.etag : "-") + " / " +
                     (c.lastModified != nullptr ? c.lastModified : "-") + " / " + (c.sent != nullptr ? c.sent : "-"));
        std::vector<appfw::net::HttpHeader> headers = {{"Content-Length", "10"}};
        if (c.etag != nullptr)
            headers.push_back({"ETag", c.etag});
        if (c.lastModified != nullptr)
            headers.push_back({"last-modified", c.lastModified});
        if (c.sent != nullptr)
            headers.push_back({"date", c.sent});
        EXPECT_EQ(DownloadAnswer::Read(headers.data(), static_cast<int>(headers.size())).Validator(), c.validator);
    }
}

TEST_F(FaultyServerTest, RangeDownloadRefusesAPartThatStartsElsewhere)
{
    const std::string body = PatternBytes(300000);
    FaultyFileServer file(m_server, "/part.MP4", body, {{FileAnswer::ShiftedRange, 500}});
    const std::string local = m_dir.Path("part.MP4");
    ComPtr<IFileDownloader> pDownloader = NewDownloader();
    ASSERT_EQ(S_OK, pDownloader->StartRangeDownload("/part.MP4", false, local.c_str(), "bytes=1000-", false));
    EXPECT_EQ(FileDownloadStatus::Failed, WaitForDownload(pDownloader));
    EXPECT_EQ(DownloadErrorText(pDownloader),
              "[0x80004005] The answer does not fit the request : StartPos=1000, "
              "Content-Range=bytes 500-299999/300000");
    EXPECT_FALSE(FileExists(local));
}

} // namespace
