#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileDownloader/ResumeDecision.h"

using Trellick::SDK::DownloadAnswer;
using Trellick::SDK::ResumeDecision;

// The resume decision fed with answers' heads, without HTTP: what each request
// asks for, and what becomes of each answer's body.
namespace {

using Head = std::vector<std::pair<std::string, std::string>>;

const std::string kV1 = "\"v1\"";
const std::string kV2 = "\"v2\"";

Head Whole(long long length, const std::string& etag)
{
    Head head = {{"Content-Length", std::to_string(length)}};
    if (!etag.empty())
        head.push_back({"ETag", etag});
    return head;
}

Head Part(long long first, long long last, long long total, const std::string& etag)
{
    Head head = {{"Content-Length", std::to_string(last - first + 1)},
                 {"Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                       std::to_string(total)}};
    if (!etag.empty())
        head.push_back({"ETag", etag});
    return head;
}

DownloadAnswer Read(const Head& head)
{
    std::vector<appfw::net::HttpHeader> headers;
    for (const auto& line : head)
        headers.push_back({line.first.c_str(), line.second.c_str()});
    return DownloadAnswer::Read(headers.data(), static_cast<int>(headers.size()));
}

// One request and its answer.
struct Step
{
    long long rangeStart;      // the resume position the request is begun with
    std::string ifRange;       // what it must ask for: If-Range ("-" no range at all,
                               // "" a range without If-Range)
    int status;
    Head head;
    std::string refusal;       // the start of the expected refusal; empty: taken
    long long truncateTo;      // the mark expected before the body: cut (-1 none),
    std::string mark;          // and the validator it names ("-": no mark)
    long long writeStart;      // where the body goes in the file
    long long skip;            // body bytes dropped as already on disk
};

struct Case
{
    const char* name;
    std::string onDisk;        // the validator of the bytes on disk
    std::vector<Step> steps;
};

TEST(ResumeDecisionTest, AsksForWhatTheDiskHoldsAndTakesOnlyAnswersThatFit)
{
    const std::string misfit = "The answer does not fit the request";
    const std::string changed = "The file changed on the server";
    const Case cases[] = {
        {"a new file", "", {{0, "-", 200, Whole(300000, kV1), "", -1, kV1, 0, 0}}},
        {"the rest of the version on disk", kV1,
         {{150000, kV1, 206, Part(150000, 299999, 300000, kV1), "", -1, "-", 150000, 0}}},
        {"a changed file comes whole", kV1, {{150000, kV1, 200, Whole(300000, kV2), "", 0, kV2, 0, 0}}},
        {"a part of another version, If-Range ignored", kV1,
         {{150000, kV1, 206, Part(150000, 299999, 300000, kV2), changed, -1, "-", 150000, 0},
          {150000, "-", 200, Whole(300000, kV2), "", 0, kV2, 0, 0}}},
        {"a server that serves no ranges", kV1,
         {{150000, kV1, 200, Whole(300000, kV1), "", -1, "-", 150000, 150000},
          {200000, "-", 200, Whole(300000, kV1), "", -1, "-", 200000, 200000}}},
        {"a whole file of another size than known", "",
         {{0, "-", 200, Whole(300000, kV1), "", -1, kV1, 0, 0},
          {150000, kV1, 200, Whole(400000, kV1), "", 0, kV1, 0, 0}}},
        {"a part that starts elsewhere", kV1,
         {{150000, kV1, 206, Part(100000, 299999, 300000, kV1), misfit, -1, "-", 150000, 0},
          {150000, "-", 200, Whole(300000, kV1), "", -1, "-", 150000, 150000}}},
        {"a part of a file of another size", "",
         {{0, "-", 200, Whole(300000, kV1), "", -1, kV1, 0, 0},
          {150000, kV1, 206, Part(150000, 399999, 400000, kV1), misfit, -1, "-", 150000, 0}}},
        {"a part whose length is not its range's", kV1,
         {{150000, kV1, 206, {{"Content-Length", "10"}, {"Content-Range", "bytes 150000-299999/300000"}}, misfit,
           -1, "-", 150000, 0}}},
        {"bytes of an unknown version", "", {{150000, "-", 200, Whole(300000, ""), "", 0, "", 0, 0}}},
        {"a part from the first byte for the whole file", "",
         {{150000, "-", 206, Part(0, 299999, 300000, kV1), "", 0, kV1, 0, 0}}},
        {"an encoded body", "",
         {{0, "-", 200, {{"Content-Length", "100"}, {"Content-Encoding", "gzip"}},
           "The server sent an encoded body : Content-Encoding=gzip", -1, "-", 0, 0}}},
        {"an error answer carries no data", kV1, {{150000, kV1, 404, {}, "", -1, "-", 150000, 0}}},
        {"a whole file without a length for a range, its size stated before", "",
         {{0, "-", 200, Whole(300000, kV1), "", -1, kV1, 0, 0},
          {150000, kV1, 200, {{"Transfer-Encoding", "chunked"}, {"ETag", kV1}}, "", 0, kV1, 0, 0}}},
        {"a whole file without a length for a range", kV1,
         {{150000, kV1, 200, {{"Transfer-Encoding", "chunked"}, {"ETag", kV1}},
           "The server states no size of the file and serves no ranges", -1, "-", 150000, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        appfw::logging::LoggerHelper log;
        ResumeDecision decision(log);
        decision.Reset("clip.MP4");
        decision.SetValidator(c.onDisk);
        int index = 0;
        for (const Step& step : c.steps)
        {
            SCOPED_TRACE("request " + std::to_string(++index));
            const ResumeDecision::Request request = decision.Begin(step.rangeStart);
            EXPECT_EQ(request.sendRange, step.ifRange != "-");
            EXPECT_EQ(request.ifRange, step.ifRange == "-" ? std::string() : step.ifRange);

            const ResumeDecision::Verdict verdict = decision.Judge(step.status, Read(step.head), true);
            EXPECT_EQ(verdict.refusal.substr(0, step.refusal.size()), step.refusal) << verdict.refusal;
            EXPECT_EQ(verdict.refusal.empty(), step.refusal.empty()) << verdict.refusal;
            EXPECT_EQ(decision.Current().refusal, verdict.refusal);
            EXPECT_EQ(verdict.mark, step.mark != "-");
            if (verdict.mark)
            {
                EXPECT_EQ(verdict.truncateTo, step.truncateTo);
                EXPECT_EQ(verdict.validator, step.mark);
            }
            EXPECT_EQ(verdict.restart, step.truncateTo == 0);
            EXPECT_EQ(decision.Current().writeStart, step.writeStart);
            EXPECT_EQ(decision.Current().skip, step.skip);
        }
    }
}

// A body without a known size ended at 150000: the next request asks for the
// bytes after it, and its answer decides whether the file ends there. A server
// that cannot tell makes the download's end: no answer of it can show the size.
TEST(ResumeDecisionTest, ConfirmsTheEndOfASizelessAnswerBeforeItIsTheWholeFile)
{
    const std::string date = "Mon, 04 Mar 2024 08:00:00 GMT";
    const Head chunked = {{"Transfer-Encoding", "chunked"}};
    const auto named = [](Head head, const std::string& name, const std::string& value) {
        head.push_back({name, value});
        return head;
    };
    const Head weakAndOldDate = named(named(named(chunked, "ETag", "W/\"w1\""), "Last-Modified", date), "Date",
                                      "Tue, 05 Mar 2024 08:00:00 GMT");
    const std::string changed = "The file ends elsewhere on the server";
    const std::string unknown = "The answer ended early and its version is unknown";
    const std::string unconfirmed = "The server does not confirm the end of the file";
    const std::string noRanges = "The server states no size of the file and serves no ranges";
    const struct
    {
        const char* name;
        Head first;               // the head of the sizeless answer
        std::string ifRange;      // what the confirming request names
        int status;
        Head head;                // its answer
        std::string refusal;      // the start of the expected refusal; empty: taken
        bool confirmed;
        bool endUnknowable;       // the download ends: the server can show no size
        long long knownTotal;
        bool rangeNext;           // the request after it asks for a range
    } cases[] = {
        {"nothing follows", named(chunked, "ETag", kV1), kV1, 416, {{"Content-Range", "bytes */150000"}}, "", true,
         false, 150000, true},
        {"nothing follows, no validator", chunked, "", 416, {{"Content-Range", "bytes */150000"}}, "", true, false,
         150000, false},
        {"the file has another size", named(chunked, "ETag", kV1), kV1, 416, {{"Content-Range", "bytes */300000"}},
         changed, false, false, -1, false},
        {"no size named", named(chunked, "ETag", kV1), kV1, 416, {}, unconfirmed, false, true, -1, true},
        {"the rest of the version", named(chunked, "ETag", kV1), kV1, 206, Part(150000, 299999, 300000, kV1), "",
         false, false, 300000, true},
        {"more bytes of an unknown version", chunked, "", 206, Part(150000, 299999, 300000, ""), unknown, false,
         false, -1, false},
        {"a weak ETag beside an old date names no version", weakAndOldDate, "", 206,
         Part(150000, 299999, 300000, ""), unknown, false, false, -1, false},
        {"the whole file with its length", named(chunked, "ETag", kV1), kV1, 200, Whole(300000, kV1), "", false,
         false, 300000, false},
        {"the whole file without a length", named(chunked, "ETag", kV1), kV1, 200, named(chunked, "ETag", kV1),
         noRanges, false, true, -1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        appfw::logging::LoggerHelper log;
        ResumeDecision decision(log);
        decision.Reset("clip.MP4");
        decision.Begin(0);
        ASSERT_TRUE(decision.Judge(200, Read(c.first), true).refusal.empty());
        ASSERT_EQ(decision.KnownTotal(), -1);
        decision.ConfirmEnd(150000);

        const ResumeDecision::Request request = decision.Begin(150000);
        EXPECT_TRUE(request.sendRange);
        EXPECT_EQ(request.ifRange, c.ifRange);
        const ResumeDecision::Verdict verdict = decision.Judge(c.status, Read(c.head), true);
        EXPECT_EQ(verdict.refusal.substr(0, c.refusal.size()), c.refusal) << verdict.refusal;
        EXPECT_EQ(verdict.refusal.empty(), c.refusal.empty()) << verdict.refusal;
        EXPECT_EQ(decision.Current().endConfirmed, c.confirmed);
        EXPECT_EQ(decision.Current().endUnknowable, c.endUnknowable);
        EXPECT_EQ(decision.KnownTotal(), c.knownTotal);
        EXPECT_EQ(decision.Begin(150000).sendRange, c.rangeNext);
    }
}

// A one-request download for a range takes only a part that starts where the
// range does; without a range any answer is taken.
TEST(ResumeDecisionTest, DirectRangeTakesOnlyThePartItAskedFor)
{
    const struct
    {
        long long rangeStart;
        bool rangeSent;
        Head head;
        bool taken;
    } cases[] = {
        {1000, true, Part(1000, 1999, 300000, ""), true},
        {1000, true, Part(500, 1999, 300000, ""), false},
        {1000, true, {{"Content-Length", "1000"}}, false},
        {-1, true, Part(500, 1999, 300000, ""), true},   // a range form whose start is not read
        {0, false, Part(500, 1999, 300000, ""), true},
    };
    for (const auto& c : cases)
    {
        appfw::logging::LoggerHelper log;
        ResumeDecision decision(log);
        decision.Reset("clip.MP4");
        decision.BeginDirect(c.rangeStart, c.rangeSent);
        EXPECT_EQ(decision.Judge(206, Read(c.head), false).refusal.empty(), c.taken) << c.rangeStart;
    }
}

// A type that says page only makes the head of a body that begins the file
// wait: the body's first bytes decide whether it is a page, refused, or the
// file, judged as any answer. A part that continues the file begins in its
// middle, where a video may hold text: it is judged by its head alone.
TEST(ResumeDecisionTest, AHeadTypedAsAPageWaitsForTheFirstBytesOfItsBody)
{
    const std::string binary("\0\0\0\x20" "ftypmp42", 12);
    const std::string page = "The server sent a page, not the file : Content-Type=text/plain, Content-Length=";
    const auto typed = [](Head head, const char* type) {
        head.push_back({"Content-Type", type});
        return head;
    };
    const struct
    {
        const char* name;
        long long rangeStart;
        int status;
        Head head;
        bool waits;
        std::string body;      // the first bytes of the body, when it waits
        std::string refusal;   // the start of the expected refusal; empty: taken
        long long writeStart;
    } cases[] = {
        {"a file typed as text", 0, 200, typed(Whole(300000, kV1), "text/plain"), true, binary, "", 0},
        {"a part that continues the file, typed as a page", 150000, 206,
         typed(Part(150000, 299999, 300000, kV1), "text/html"), false, "", "", 150000},
        {"a part from the first byte typed as a page", 0, 206, typed(Part(0, 299999, 300000, kV1), "text/html"), true,
         "<html>Sign in</html>", "The server sent a page, not the file", 0},
        {"a notice typed as text", 0, 200, typed(Whole(28, ""), "text/plain"), true,
         "Access denied by the filter.", page + "28", 0},
        {"an empty body typed as text", 0, 200, typed(Whole(0, ""), "text/plain"), true, "", page + "0", 0},
        {"a part of another size typed as text", 150000, 206, typed(Part(100000, 299999, 300000, kV1), "text/plain"),
         false, "", "The answer does not fit the request", 150000},
        {"an encoded body typed as text", 0, 200, typed({{"Content-Encoding", "gzip"}}, "text/plain"), false, "",
         "The server sent an encoded body", 0},
        {"an error page", 150000, 404, typed({}, "text/html"), false, "", "", 150000},
        {"a file typed as video", 0, 200, typed(Whole(300000, kV1), "video/mp4"), false, "", "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        appfw::logging::LoggerHelper log;
        ResumeDecision decision(log);
        decision.Reset("clip.MP4");
        decision.SetValidator(kV1);
        decision.Begin(c.rangeStart);
        ResumeDecision::Verdict verdict = decision.Judge(c.status, Read(c.head), true);
        EXPECT_EQ(verdict.waitForBody, c.waits);
        EXPECT_EQ(decision.AwaitsBody(), c.waits);
        if (c.waits)
        {
            EXPECT_FALSE(verdict.take);
            EXPECT_TRUE(verdict.refusal.empty());
            verdict = decision.JudgeBody(c.body);
            EXPECT_FALSE(decision.AwaitsBody());
        }
        EXPECT_EQ(verdict.refusal.substr(0, c.refusal.size()), c.refusal) << verdict.refusal;
        EXPECT_EQ(verdict.refusal.empty(), c.refusal.empty()) << verdict.refusal;
        EXPECT_EQ(verdict.take, c.refusal.empty() && c.status != 404);
        EXPECT_EQ(decision.Current().writeStart, c.writeStart);
    }
}

} // namespace
