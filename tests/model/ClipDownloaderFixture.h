#pragma once

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "DownloadManagerFixture.h"
#include "HttpTestServer.h"
#include "OwnSimulatedService.h"
#include "Service/Download/ProxyClipDownloader.h"

namespace ClipDownloaderTesting {

using namespace DownloadManagerTesting;

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

inline QByteArray Sha256(const std::string& content)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha256).toHex();
}

// Whether condition holds within a generous deadline, looked at every 20 ms.
template <class Condition>
bool Eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline bool FileExists(const std::string& path)
{
    return QFile::exists(QString::fromStdString(path));
}

// A data set of the simulated service as dataset.json describes it.
class DataSet
{
public:
    explicit DataSet(const std::string& directory) : m_directory(directory)
    {
        const QJsonObject root =
            QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(directory + "/dataset.json"))).object();
        m_shots = root.value("shots").toArray();
    }

    const std::string& Directory() const { return m_directory; }

    QJsonObject Shot(int number) const
    {
        for (const QJsonValue& shot : m_shots)
        {
            if (shot.toObject().value("number").toInt() == number)
                return shot.toObject();
        }
        return QJsonObject();
    }

    std::vector<QJsonObject> Clips(int number) const
    {
        std::vector<QJsonObject> clips;
        for (const QJsonValue& clip : Shot(number).value("clips").toArray())
            clips.push_back(clip.toObject());
        return clips;
    }

    // The bytes the service serves for a file of a clip ("PROXY", "CLIP", ...).
    std::string Served(const QJsonObject& clip, const char* title) const
    {
        const QJsonObject file = clip.value("files").toObject().value(title).toObject();
        return ReadFile(m_directory + "/" + file.value("path").toString().toStdString());
    }

    // The number of the first shot that satisfies predicate, 0 when none does.
    template <class Predicate>
    int FindShot(Predicate predicate) const
    {
        for (const QJsonValue& shot : m_shots)
        {
            if (predicate(shot.toObject()))
                return shot.toObject().value("number").toInt();
        }
        return 0;
    }

    // The numbers of the first count published shots of two clips, in the
    // data set's order (fewer when it has fewer).
    std::vector<int> PublishedTwoClipShots(size_t count) const
    {
        std::vector<int> numbers;
        for (const QJsonValue& value : m_shots)
        {
            const QJsonObject shot = value.toObject();
            if (numbers.size() < count && !shot.value("published").isNull() &&
                shot.value("clips").toArray().size() == 2)
                numbers.push_back(shot.value("number").toInt());
        }
        return numbers;
    }

    // The number of the first published shot of two clips, 0 when none is.
    int PublishedTwoClipShot() const
    {
        const std::vector<int> numbers = PublishedTwoClipShots(1);
        return numbers.empty() ? 0 : numbers.front();
    }

private:
    std::string m_directory;
    QJsonArray m_shots;
};

// Serves the files of a data set (below the simulated service's file links:
// pass Base() as its "--files-base") in slices with a pause after each, and
// answers "Range: bytes=N-" with the rest: transfers last long enough for a
// test to act in their middle. Asks for no account.
class SlowFileServer
{
public:
    SlowFileServer(const std::string& dataDir, size_t slice, int pauseMs)
        : m_dataDir(dataDir), m_slice(slice), m_pauseMs(pauseMs)
    {
        m_server.HandleOthers([this](const HttpTestRequest& request, HttpTestConnection& connection) {
            Serve(request, connection);
        });
    }
    ~SlowFileServer() { m_stop = true; }

    std::string Base() const { return m_server.Origin(); }
    // From now on the files go at full speed.
    void Hurry() { m_pauseMs = 0; }
    // The Range header of every request for path (below the base), in order; "" for none.
    std::vector<std::string> Ranges(const std::string& path) const
    {
        std::vector<std::string> ranges;
        for (const HttpTestRequest& request : m_server.Requests())
        {
            if (request.Path() == "/" + path)
                ranges.push_back(request.Header("Range"));
        }
        return ranges;
    }

private:
    void Serve(const HttpTestRequest& request, HttpTestConnection& connection)
    {
        if (!FileExists(m_dataDir + request.Path()))
        {
            connection.Respond(404, "Not Found", "");
            return;
        }
        const std::string content = ReadFile(m_dataDir + request.Path());
        size_t start = 0;
        const std::string range = request.Header("Range");
        if (range.rfind("bytes=", 0) == 0)
            start = std::stoull(range.substr(6));
        if (start >= content.size() && !range.empty())
        {
            connection.Respond(416, "Requested Range Not Satisfiable", "",
                               "Content-Range: bytes */" + std::to_string(content.size()) + "\r\n");
            return;
        }
        std::string head = range.empty() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 206 Partial Content\r\n";
        if (!range.empty())
            head += "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(content.size() - 1) + "/" +
                    std::to_string(content.size()) + "\r\n";
        // The version named as a file server names it, so that a cut download resumes.
        head += "ETag: " + SimulatedService::ETagOf(m_dataDir + request.Path()) + "\r\n";
        head += "Content-Length: " + std::to_string(content.size() - start) + "\r\n\r\n";
        if (!connection.Send(head))
            return;
        for (size_t at = start; at < content.size() && !m_stop; at += m_slice)
        {
            if (!connection.Send(content.substr(at, m_slice)))
                return;
            for (int waited = 0; waited < m_pauseMs && !m_stop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_stop)
            connection.Close();
    }

    std::string m_dataDir;
    size_t m_slice;
    std::atomic<int> m_pauseMs;
    std::atomic<bool> m_stop{false};
    HttpTestServer m_server;
};

// A clip downloader that sees a free-space figure of the test's choice.
class DiskSpaceDownloader : public ProxyClipDownloader
{
public:
    DiskSpaceDownloader(const ProxyDownloadSettings& settings, const ProxyRepositoryHolder& repository,
                        const ZephrantWebServiceHolder& webService, const Trellick::SDK::NetworkSettings& account,
                        const char* name, long long freeBytes)
        : ProxyClipDownloader(settings, repository, webService, account, name), m_freeBytes(freeBytes)
    {
    }

protected:
    long long GetFreeDiskBytes(const std::string&) override { return m_freeBytes; }

private:
    long long m_freeBytes;
};

// The clip downloader of a stopped download manager, run by the test on rows
// that the test makes from the data set.
class ClipDownloaderFixture : public DownloadManagerFixture
{
protected:
    void UseService(const std::string& url, int parallel = 2)
    {
        Configure(url, parallel);
        InjectWebService(url);
    }

    // The manager on a service of the test's own under the simulator's fault
    // rule, through a web service shared with the test, which watches it.
    void UseServiceWithFault(const std::string& rule)
    {
        m_faultService.reset(new OwnSimulatedService("", {"--fault", QString::fromStdString(rule)}));
        ASSERT_FALSE(m_faultService->Url().empty());
        Configure(m_faultService->Url());
        ShareWatchedWebService(m_faultService->Url());
    }

    // The Shot, Metadata and Clip rows of a data-set shot as the shot list
    // synchronisation writes them; the Shot row's Id.
    long long RegisterShot(const DataSet& data, int number)
    {
        const QJsonObject source = data.Shot(number);
        const std::vector<QJsonObject> clips = data.Clips(number);
        const QJsonObject meta = clips.front().value("meta").toObject();
        auto shot = NewShot(RepositoryUtil::MakeProxyShotName(m_url.c_str(), std::to_string(number).c_str()).c_str());
        shot->SetPublished(!source.value("published").isNull());
        shot->SetGlobalClipID(clips.front().value("global_clip_id").toString().toUtf8().constData());
        shot->SetFormat("MP4");
        shot->SetCreateDateAndTime({2024, 3, 1, 7, 47, 25, 540});
        EXPECT_EQ(S_OK, m_repository->SetShot(shot));

        auto metadata = NewRecord<IProxyMetadata>(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
        metadata->SetAuthor(source.value("author").toString().toUtf8().constData());
        metadata->SetDeviceModelName(meta.value("ModelName").toString().toUtf8().constData());
        metadata->SetCreateDate(meta.value("CreationDate").toString().toUtf8().constData());
        EXPECT_EQ(S_OK, m_repository->SetMetadata(shot->Id(), metadata));

        int index = 0;
        for (const QJsonObject& clip : clips)
            AddDataSetClip(shot->Id(), clip, index++);
        return shot->Id();
    }

    long long AddDataSetClip(long long shotId, const QJsonObject& source, int index)
    {
        auto clip = NewRecord<IProxyClipData>(RepositoryDataType::ProxyClipData, IID_IProxyClipData);
        clip->SetShotID(shotId);
        clip->SetName(RepositoryUtil::MakeProxyClipName(
                          m_url.c_str(), std::to_string(source.value("number").toInt()).c_str())
                          .c_str());
        clip->SetIndex(index);
        clip->SetClipName(source.value("name").toString().toUtf8().constData());
        clip->SetGlobalClipID(source.value("global_clip_id").toString().toUtf8().constData());
        EXPECT_EQ(S_OK, m_repository->SetClip(clip));
        return clip->Id();
    }

    // Writes the shot's folder as the manager does when it starts a clip.
    void SetShotFolder(long long shotId, const std::string& assetPath)
    {
        auto shot = Shot(shotId);
        shot->SetAssetPath(assetPath.c_str());
        ASSERT_EQ(S_OK, m_repository->UpdateShot(shotId, shot, ProxyShotDataProperty::AssetPath));
    }

    // Runs one clip download to its end (or until stop() holds, then stops
    // it) and gives the run's result.
    template <class Stop>
    HRESULT Run(long long clipId, Stop stop, ProxyClipDownloader* pDownloader = nullptr)
    {
        std::unique_ptr<ProxyClipDownloader> owned;
        if (pDownloader == nullptr)
        {
            owned = m_pManager->MakeClipDownloader("ProxyClipDownloader(1)");
            pDownloader = owned.get();
        }
        pDownloader->SetLogManager(m_pLog);
        pDownloader->SetRequest(clipId, "", true);
        EXPECT_EQ(S_OK, pDownloader->Start());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pDownloader->IsFinished() && !stop() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pDownloader->Stop(-1);
        return pDownloader->GetResult();
    }

    HRESULT Run(long long clipId)
    {
        return Run(clipId, [] { return false; });
    }

    std::string Downloaded(const std::string& relativePath) const
    {
        return ReadFile(m_downloadDirectory + "/" + relativePath);
    }

    std::unique_ptr<OwnSimulatedService> m_faultService;
};

} // namespace ClipDownloaderTesting
