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
#include "OwnSimulatedService.h"
#include "Service/ProxyClipDownloader.h"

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

private:
    std::string m_directory;
    QJsonArray m_shots;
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
    template <class Downloader = ProxyClipDownloader, class Stop>
    HRESULT Run(long long clipId, Stop stop, Downloader* pDownloader = nullptr)
    {
        std::unique_ptr<Downloader> owned;
        if (pDownloader == nullptr)
        {
            owned.reset(new Downloader(*m_pManager, "ProxyClipDownloader(1)"));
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
};

} // namespace ClipDownloaderTesting
