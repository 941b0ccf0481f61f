#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QJsonArray>

#include "ClipDownloaderFixture.h"

namespace ClipDownloaderTesting {

using appfw::net::HttpRequestType;

struct Request
{
    QString range;
    int status;
};

// Long enough for a transfer's few attempts, a second apart, after which a
// file that gets no further fails its clip; a run that does not end by
// itself fails the test soon.
constexpr std::chrono::seconds kFewAttempts(20);

// The clip downloader against a simulated service of the test's own, whose
// answers the test changes.
class ClipTransferTest : public ClipDownloaderFixture
{
protected:
    void SetUp() override
    {
        ClipDownloaderFixture::SetUp();
        StartServer();
    }

    void StartServer(const std::string& dataDir = "", const QStringList& args = {})
    {
        m_server.reset();
        m_server.reset(new OwnSimulatedService(dataDir, args));
        ASSERT_FALSE(m_server->Url().empty());
        UseService(m_server->Url());
    }

    void AddFault(const std::string& rule)
    {
        ASSERT_FALSE(m_server->Admin(HttpRequestType::POST, "faults", rule).isEmpty()) << rule;
    }

    // The requests for a file of the data set (its path below the base URL).
    std::vector<Request> Requests(const std::string& path)
    {
        std::vector<Request> found;
        for (const QJsonObject& entry : m_server->Requests(path))
            found.push_back({entry.value("range").toString(), entry.value("status").toInt()});
        return found;
    }

    static std::string FilePath(const QJsonObject& clip, const char* title)
    {
        return clip.value("files").toObject().value(title).toObject().value("path").toString().toStdString();
    }

    // A file feed of the clip with the entries given as (title, content type,
    // path below the service, or an address of its own when it names a scheme).
    std::string Feed(const std::vector<std::array<std::string, 3>>& entries)
    {
        std::string feed = "<feed xmlns=\"http://www.w3.org/2005/Atom\">";
        for (const auto& entry : entries)
        {
            const std::string src = entry[2].find(':') != std::string::npos ? entry[2] : m_server->Url() + entry[2];
            feed += "<entry><title>" + entry[0] + "</title><content type=\"" + entry[1] + "\" src=\"" + src +
                    "\"/></entry>";
        }
        return feed + "</feed>";
    }

    // A two-clip shot of the data set registered; its first clip.
    long long FirstClip(const DataSet& data, QJsonObject& source)
    {
        const int number =
            data.FindShot([](const QJsonObject& shot) { return shot.value("clips").toArray().size() == 2; });
        source = data.Clips(number)[0];
        m_shotId = RegisterShot(data, number);
        return Clips(m_shotId)[0]->Id();
    }

    // Runs the clip as Run does, stopped after limit.
    HRESULT RunWithin(long long clipId, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        return Run(clipId, [deadline] { return std::chrono::steady_clock::now() >= deadline; });
    }

    int LogCount(const std::string& text)
    {
        int count = 0;
        for (const auto& line : m_pLog->Lines())
            count += line.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::string VideoPath(const QJsonObject& clip) const
    {
        return m_downloadDirectory + "/original/CONTENTS/PROXY/" + clip.value("name").toString().toStdString() + ".MP4";
    }

    std::unique_ptr<OwnSimulatedService> m_server;
    DataSet m_data{SimulatedService::DataDir()};
    long long m_shotId = 0;
};

} // namespace ClipDownloaderTesting
