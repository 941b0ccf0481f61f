#include <QDir>

#include "ClipTransferFixture.h"
#include "Trellick/Model/ModelResult.h"

using namespace ClipDownloaderTesting;

namespace {

// The path's requests that the service answered, its refusals by a fault rule
// included.
size_t AnsweredRequests(OwnSimulatedService& server, const std::string& path)
{
    size_t count = 0;
    for (const QByteArray& line : server.Admin(HttpRequestType::GET, "journal").split('\n'))
    {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        count += entry.value("path").toString().toStdString() == path &&
                 (entry.value("status").toInt() != 401 || entry.value("fault").isString());
    }
    return count;
}

TEST_F(ClipTransferTest, FileListsTheClipCannotBeStoredFromFailAndTheClipIsRetried)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string feedPath = "rest/clips/" + std::to_string(source.value("number").toInt()) + "/atom";
    const std::string clip = FilePath(source, "CLIP");
    const std::string proxy = FilePath(source, "PROXY");
    const struct
    {
        const char* name;
        std::string feed;
    } cases[] = {
        {"no files", Feed({})},
        {"proxy without its document", Feed({{"PROXY", "video/mp4", proxy}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_server->Admin(HttpRequestType::DELETE, "faults");
        AddFault("GET " + feedPath + "=status:200:" + c.feed);
        EXPECT_EQ(MODEL_E_NOT_FOUND, Run(clipId));
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        EXPECT_FALSE(FileExists(VideoPath(source)));
    }

    // An icon of a kind without a known extension is left out.
    m_server->Admin(HttpRequestType::DELETE, "faults");
    AddFault("GET " + feedPath + "=status:200:" +
             Feed({{"CLIP", "text/xml", clip}, {"ICON", "image/png", FilePath(source, "ICON")}, {"PROXY", "video/mp4", proxy}}));
    ASSERT_EQ(S_OK, Run(clipId));
    EXPECT_EQ(Sha256(m_data.Served(source, "PROXY")), Sha256(ReadFile(VideoPath(source))));
    EXPECT_TRUE(QDir(QString::fromStdString(m_downloadDirectory + "/original/CONTENTS/ICON")).isEmpty());
    EXPECT_TRUE(Requests(FilePath(source, "ICON")).empty());
}

// A file feed that names a file of this machine, or an address that is not
// http or https, makes the clip one whose files cannot be fetched: nothing of
// the list is fetched, the run ends at once, and the clip waits for the shot
// to be asked for again.
TEST_F(ClipTransferTest, FileListWithAnAddressOtherThanHttpIsRefusedWhole)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string feedPath = "rest/clips/" + std::to_string(source.value("number").toInt()) + "/atom";
    const std::string clip = FilePath(source, "CLIP");
    const std::string proxy = FilePath(source, "PROXY");
    const std::string localVideo = m_data.Directory() + "/" + proxy;
    const std::string localDocument = m_data.Directory() + "/" + clip;
    const struct
    {
        const char* name;
        std::string feed;
    } cases[] = {
        {"video from a file of this machine", Feed({{"CLIP", "text/xml", clip}, {"PROXY", "video/mp4", "file://" + localVideo}})},
        {"document from a file of this machine",
         Feed({{"CLIP", "text/xml", "FILE://" + localDocument}, {"PROXY", "video/mp4", proxy}})},
        {"icon over ftp",
         Feed({{"CLIP", "text/xml", clip}, {"ICON", "image/jpeg", "ftp://127.0.0.1/icon.jpg"}, {"PROXY", "video/mp4", proxy}})},
        {"video from a file: address without slashes", Feed({{"CLIP", "text/xml", clip}, {"PROXY", "video/mp4", "file:" + localVideo}})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_server->Admin(HttpRequestType::DELETE, "faults");
        AddFault("GET " + feedPath + "=status:200:" + c.feed);
        const size_t feedRequests = AnsweredRequests(*m_server, feedPath);

        EXPECT_EQ(MODEL_E_NOT_FOUND, Run(clipId));
        EXPECT_EQ(feedRequests + 1, m_server->Requests(feedPath).size());
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        EXPECT_FALSE(FileExists(VideoPath(source)));
        EXPECT_TRUE(Requests(clip).empty());
        EXPECT_TRUE(Requests(proxy).empty());
        EXPECT_TRUE(LogHas("File URL is neither http nor https. : ClipNumber=" +
                           std::to_string(source.value("number").toInt())));
    }
}

// A file list that the service answers with an error status, try after try,
// ends the clip's run after three tries, told by what the service answered:
// a clip that it no longer has (404, 410) is its shot's outcome (the shot is
// suspended and the log names the clip); any other status (503 for ever) is
// the clip's own failure, which frees its slot and waits its pause. Neither
// is a failure of the network, which would stop every download. A refusal of
// the account that holds when asked again at once ends the run at its first
// try with the refusal (the downloads stop on it): a second try would offer
// the refused password again.
TEST_F(ClipTransferTest, FileListThatKeepsFailingEndsTheClipsRunAfterThreeTries)
{
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const int clipNumber = source.value("number").toInt();
    const std::string feedPath = "rest/clips/" + std::to_string(clipNumber) + "/atom";
    const struct
    {
        const char* status;
        HRESULT result;
        bool suspended;
        const char* logLine; // null: none names the clip
        size_t requests;
    } cases[] = {
        {"status:404", MODEL_E_NOT_FOUND, true, "Clip is no longer on Zephrant server; its shot is suspended.", 3},
        {"status:410", MODEL_E_NOT_FOUND, true, "Clip is no longer on Zephrant server; its shot is suspended.", 3},
        {"status:503", E_FAIL, false, "Clip files cannot be read; the clip is tried again later.", 3},
        {"status:500", E_FAIL, false, "Clip files cannot be read; the clip is tried again later.", 3},
        // Last: the account stays refused for a while. The try and the trial.
        {"refuse", appfw::net::AFW_NETWORK_E_AUTHENTICATION_REQUIRED, false, nullptr, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status);
        m_server->Admin(HttpRequestType::DELETE, "faults");
        AddFault("GET " + feedPath + "=" + c.status);
        SetClip(clipId, ClipStatus::None, 0, 0);
        auto shot = Shot(m_shotId);
        shot->SetSuspendFlag(false);
        ASSERT_EQ(S_OK, m_repository->UpdateShot(m_shotId, shot, nullptr, 0));
        const auto asked = [&] { return AnsweredRequests(*m_server, feedPath); };
        const size_t feedRequests = asked();
        // The lines that tell the outcome and name the clip.
        const std::string clip = "Clip=" + std::to_string(clipId) + "(" + std::to_string(clipNumber) + ")";
        const auto told = [&] {
            int count = 0;
            for (const auto& line : m_pLog->Lines())
                count += c.logLine != nullptr && line.message.find(c.logLine) != std::string::npos &&
                         line.message.find(clip) != std::string::npos;
            return count;
        };
        const int toldBefore = told();

        EXPECT_EQ(c.result, RunWithin(clipId, kFewAttempts));
        EXPECT_EQ(feedRequests + c.requests, asked());
        EXPECT_EQ(c.suspended, Shot(m_shotId)->SuspendFlag());
        EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
        EXPECT_EQ(toldBefore + (c.logLine != nullptr ? 1 : 0), told());
    }
}

TEST_F(ClipTransferTest, FilesOnAnotherOriginAreFetchedWithoutTheAccount)
{
    OwnSimulatedService files;
    ASSERT_FALSE(files.Url().empty());
    std::string filesBase = files.Url();
    filesBase.pop_back();
    StartServer("", {"--files-base", QString::fromStdString(filesBase)});
    QJsonObject source;
    const long long clipId = FirstClip(m_data, source);
    const std::string document = FilePath(source, "CLIP");
    // Every request for the file, the refused ones included.
    const auto journal = [&] {
        std::vector<QJsonObject> found;
        for (const QByteArray& line : files.Admin(HttpRequestType::GET, "journal").split('\n'))
        {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value("path").toString().toStdString() == document)
                found.push_back(entry);
        }
        return found;
    };

    // Refused without the account, the transfer is tried again until the stop.
    EXPECT_EQ(S_FALSE, Run(clipId, [&] { return journal().size() >= 2; }));
    const std::vector<QJsonObject> requests = journal();
    ASSERT_GE(requests.size(), 2u);
    for (const QJsonObject& request : requests)
    {
        EXPECT_EQ(401, request.value("status").toInt());
        for (const QString& header : request.value("headers").toObject().keys())
            EXPECT_NE("authorization", header.toLower().toStdString());
    }
    EXPECT_EQ(ClipStatus::None, Clips(m_shotId)[0]->Status());
}

} // namespace
