/*
 * Drives the client's upload call against a test server and judges it from both ends: by the
 * returned code and response, and by the requests the server recorded. A test writes its files to
 * the temp directory, sends them through the fixture's Upload helper and has SplitParts cut the
 * recorded body back into head and content. Refused uploads are recognised by an empty request
 * list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HttpClientFixture.h"
#include "HttpTestListeners.h"

using namespace appfw::net;

namespace {

struct Part
{
    // Header lines without the CRLF that ends the last one, since the cut is made before the blank
    // line.
    std::string head;
    std::string body;
};

// The parts of a multipart/form-data body.
std::vector<Part> SplitParts(const HttpTestRequest& request)
{
    const std::string type = request.Header("Content-Type");
    const size_t at = type.find("boundary=");
    // 19 is the length of "multipart/form-data", so parameters may follow the type. The empty
    // result makes a caller's check of the part count fail.
    if (type.compare(0, 19, "multipart/form-data") != 0 || at == std::string::npos)
        return {};
    std::string boundary = type.substr(at + 9);
    // A quoted boundary loses both quotes: "abc" in quotes has 5 characters, and substr(1, 3)
    // leaves abc. The boundary has to be the last parameter of the header.
    if (!boundary.empty() && boundary.front() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    const std::string delimiter = "--" + boundary;

    std::vector<Part> parts;
    size_t position = request.body.find(delimiter);
    while (position != std::string::npos)
    {
        const size_t start = position + delimiter.size();
        // Two dashes right after the delimiter mark the end of the whole body.
        if (request.body.compare(start, 2, "--") == 0)
            break;
        // The CRLF before a delimiter belongs to the delimiter, so it is searched for as well and
        // stays out of the part's content.
        const size_t next = request.body.find("\r\n" + delimiter, start);
        if (next == std::string::npos)
            break;
        // The 2 skips the CRLF that ends the delimiter line.
        const std::string part = request.body.substr(start + 2, next - start - 2);
        const size_t headEnd = part.find("\r\n\r\n");
        parts.push_back({part.substr(0, headEnd), part.substr(headEnd + 4)});
        // Steps over the CRLF only, so position again stands on the delimiter itself.
        position = next + 2;
    }
    return parts;
}

class HttpUploadTest : public HttpClientFixture
{
protected:
    void SetUp() override
    {
        HttpClientFixture::SetUp();
        m_server.Handle("/rest/upload/proxy", [](const HttpTestRequest&, HttpTestConnection& c) {
            c.Respond(201, "Created", "stored");
        });
    }

    void TearDown() override
    {
        for (const std::string& path : m_files)
            std::remove(path.c_str());
    }

    std::string WriteFile(const std::string& name, const std::string& content)
    {
        const std::string path = ::testing::TempDir() + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
        m_files.push_back(path);
        return path;
    }

    HRESULT Upload(const std::vector<std::string>& paths, TestUploadListener& listener)
    {
        ComPtr<IHttpRequest> request = Request(HttpRequestType::POST, m_server.Url("/rest/upload/proxy"));
        for (const std::string& path : paths)
            request->AddFile(path.c_str());
        // Drops the response of an earlier call, so what a test reads from m_response afterwards
        // belongs to this upload.
        m_response.Reset();
        return m_client->Upload(request.Get(), &listener, &m_response);
    }

    std::vector<std::string> m_files;
    ComPtr<IHttpResponse> m_response;
};

TEST_F(HttpUploadTest, ClipGoesAsOneFilePartWithItsNameAndType)
{
    std::string movie;
    // Every byte value once, including NUL, CR and LF, so a text conversion or a cut at NUL would
    // show in the body.
    for (int i = 0; i < 256; ++i)
        movie += static_cast<char>(i);
    const std::string path = WriteFile("clip.MOV", movie);

    TestUploadListener listener;
    ASSERT_EQ(S_OK, Upload({path}, listener));
    EXPECT_EQ(201, Status(m_response.Get()));
    EXPECT_EQ("Created", Reason(m_response.Get()));
    EXPECT_EQ(1, listener.sizeRequests);

    ASSERT_EQ(1u, m_server.Requests().size());
    const HttpTestRequest request = m_server.Requests()[0];
    EXPECT_EQ("POST", request.method);
    const std::vector<Part> parts = SplitParts(request);
    ASSERT_EQ(1u, parts.size());
    // The CRLF in the pattern rules out a longer type, and it also requires another header after
    // this one, because the head ends without a CRLF.
    EXPECT_NE(std::string::npos, parts[0].head.find("Content-Type: video/quicktime\r\n"));
    EXPECT_NE(std::string::npos,
              parts[0].head.find("Content-Disposition: form-data; name=\"file\"; filename=\"clip.MOV\""));
    EXPECT_EQ(std::string::npos, parts[0].head.find(::testing::TempDir()));
    EXPECT_EQ(movie, parts[0].body);

    ASSERT_FALSE(listener.progress.empty());
    for (const auto& progress : listener.progress)
        EXPECT_GT(progress.second, 0);
}

TEST_F(HttpUploadTest, ContentTypeFollowsTheSuffix)
{
    // The suffix is matched in any letter case, and an unknown or absent one falls back to
    // video/mp4. A raw quote would end the filename parameter early, hence %22.
    struct Case
    {
        const char* name;
        const char* type;
        const char* sentName;
    } cases[] = {
        {"a.mov", "video/quicktime", "a.mov"},
        {"b.MoV", "video/quicktime", "b.MoV"},
        {"c.mp4", "video/mp4", "c.mp4"},
        {"d.mxf", "video/mp4", "d.mxf"},
        {"noext", "video/mp4", "noext"},
        {"say\"hi\".mov", "video/quicktime", "say%22hi%22.mov"},
    };
    for (const Case& c : cases)
    {
        TestUploadListener listener;
        ASSERT_EQ(S_OK, Upload({WriteFile(c.name, "data")}, listener)) << c.name;
        // The server keeps the requests of earlier rounds, so the last one is the one to look at.
        const std::vector<Part> parts = SplitParts(m_server.Requests().back());
        ASSERT_EQ(1u, parts.size()) << c.name;
        EXPECT_NE(std::string::npos, parts[0].head.find(std::string("Content-Type: ") + c.type + "\r\n")) << c.name;
        EXPECT_NE(std::string::npos, parts[0].head.find(std::string("filename=\"") + c.sentName + "\"")) << c.name;
    }
}

TEST_F(HttpUploadTest, UploadNeedsExactlyOneFileAndAPost)
{
    const std::string a = WriteFile("one.mp4", "1");
    const std::string b = WriteFile("two.mp4", "2");
    TestUploadListener listener;
    EXPECT_EQ(E_INVALIDARG, Upload({}, listener));
    EXPECT_EQ(E_INVALIDARG, Upload({a, b}, listener));

    ComPtr<IHttpRequest> get = Request(HttpRequestType::GET, m_server.Url("/rest/upload/proxy"));
    get->AddFile(a.c_str());
    ComPtr<IHttpResponse> response;
    EXPECT_EQ(E_INVALIDARG, m_client->Upload(get.Get(), &listener, &response));
    EXPECT_EQ(nullptr, response.Get());
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(HttpUploadTest, ListenerAnswerStopsTheUpload)
{
    // 32 MiB is far more than one progress step, so a single recorded report shows that the upload
    // really stopped.
    const std::string path = WriteFile("big.mp4", std::string(32 * 1024 * 1024, 'v'));
    TestUploadListener listener;
    listener.progressAnswer = S_FALSE;
    EXPECT_EQ(S_FALSE, Upload({path}, listener));
    EXPECT_EQ(1u, listener.progress.size());
}

// Qt would send an unreadable file as an empty part and the service would store it.
TEST_F(HttpUploadTest, UnreadableFileIsRefusedBeforeSending)
{
    TestUploadListener listener;
    EXPECT_EQ(AFW_E_FILE_ACCESS, Upload({::testing::TempDir() + "does-not-exist.mov"}, listener));
    // Unlike the argument errors above, this refusal does hand out a response, with status 0.
    ASSERT_NE(nullptr, m_response.Get());
    EXPECT_EQ(0, Status(m_response.Get()));
    EXPECT_TRUE(m_server.Requests().empty());
}

} // namespace
