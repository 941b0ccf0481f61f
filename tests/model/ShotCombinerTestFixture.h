#pragma once

#include <QDir>
#include <algorithm>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <map>
#include <string>

#include "ProxyDatabaseFixture.h"
#include "Service/Media/ProxyCombineManager.h"
#include "SimulatedService.h"
#include "Trellick/Model/Repository/RepositoryDataType.h"

// A combine service on a real SQLite repository, with a download folder and
// a work folder in a temporary directory and the system's ffmpeg.
class ShotCombinerTestFixture : public ProxyDatabaseFixture
{
protected:
    void SetUp() override
    {
        ProxyDatabaseFixture::SetUp();
        m_manager.Attach(new Trellick::Model::Service::ProxyCombineManager());
        m_manager->AddRef(); // a new component starts without references
        ASSERT_EQ(S_OK, m_manager->SetRepository(m_repository.Get()));
        m_root = m_directory.path().toStdString();
        m_settings.dataDirectory = m_root;
        m_settings.downloadDirectory = m_root + "/download";
        m_settings.workDirectory = m_root + "/work";
        m_settings.ffmpegPath = "/usr/bin/ffmpeg";
        m_settings.fileNameRule = 1;
        ASSERT_EQ(S_OK, m_manager->SetCombineSettings(m_settings));
    }

    void TearDown() override
    {
        m_manager->Stop(-1);
    }

    void ApplySettings() { ASSERT_EQ(S_OK, m_manager->SetCombineSettings(m_settings)); }

    // A Shot row and its DownloadShot row; returns the ShotID.
    long long AddDownloadShot(const char* number, const char* firstClip, const char* assetPath = "shot",
                              Trellick::Model::Repository::ShotStatus status =
                                  Trellick::Model::Repository::ShotStatus::None)
    {
        using namespace Trellick::Model::Repository;
        const std::string name = std::string("http://127.0.0.1/Shots/") + number;
        const long long shotId = AddShot(name.c_str(), {2024, 1, 2, 3, 4, 5, 0});
        auto row = NewRecord<IProxyDownloadShotData>(RepositoryDataType::ProxyDownloadShotData,
                                                     IID_IProxyDownloadShotData);
        row->SetShotID(shotId);
        row->SetName(name.c_str());
        row->SetGlobalClipID(firstClip);
        row->SetFormat("MP4");
        row->SetAssetPath(assetPath);
        row->SetStatus(status);
        row->SetCreateDateAndTime({2023, 11, 12, 13, 14, 15, 0});
        EXPECT_EQ(S_OK, m_repository->SetDownloadShot(row));
        return shotId;
    }

    // contentSize: the size the service stated for the clip's file (0: none).
    void AddClip(long long shotId, int index, const char* globalClipId, const char* next, const char* assetPath = "",
                 long long contentSize = 0)
    {
        using namespace Trellick::Model::Repository;
        auto clip = NewRecord<IProxyClipData>(RepositoryDataType::ProxyClipData, IID_IProxyClipData);
        clip->SetShotID(shotId);
        const std::string name = "clip-" + std::to_string(shotId) + "-" + std::to_string(index);
        clip->SetName(name.c_str());
        clip->SetIndex(index);
        clip->SetGlobalClipID(globalClipId);
        clip->SetNextGlobalClipID(next);
        clip->SetAssetPath(assetPath);
        clip->SetContentSize(contentSize);
        EXPECT_EQ(S_OK, m_repository->SetClip(clip));
    }

    void AddMetadata(long long shotId, const char* clipName, const char* userClipName, const char* createDate)
    {
        using namespace Trellick::Model::Repository;
        auto metadata = NewRecord<IProxyMetadata>(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
        metadata->SetShotID(shotId);
        metadata->SetClipName(clipName);
        metadata->SetUserClipName(userClipName);
        metadata->SetCreateDate(createDate);
        EXPECT_EQ(S_OK, m_repository->SetMetadata(shotId, metadata));
    }

    ComPtr<Trellick::Model::Repository::IProxyDownloadShotData> Row(long long shotId)
    {
        ComPtr<Trellick::Model::Repository::IProxyDownloadShotData> row;
        EXPECT_EQ(S_OK, m_repository->GetDownloadShot(shotId, &row));
        return row;
    }

    // Two proxy clips of one shot of the simulated service's data set.
    static std::pair<std::string, std::string> ProxyPair()
    {
        std::map<std::string, std::vector<std::string>> byShot;
        const QString root = QString::fromStdString(SimulatedService::DataDir()) + "/ftproot";
        QDirIterator it(root, {"*.MP4"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QFileInfo file(it.next());
            if (!file.fileName().contains("_AV"))
                byShot[file.dir().absolutePath().section('/', 0, -2).toStdString()].push_back(
                    file.absoluteFilePath().toStdString());
        }
        for (auto& [shot, clips] : byShot)
        {
            if (clips.size() >= 2)
            {
                std::sort(clips.begin(), clips.end());
                return {clips[0], clips[1]};
            }
        }
        ADD_FAILURE() << "no shot with two proxies under " << root.toStdString();
        return {};
    }

    // The size of a file in the download folder, -1 when there is none.
    long long SizeOf(const std::string& relative)
    {
        const QFileInfo file(QString::fromStdString(m_settings.downloadDirectory + "/" + relative));
        return file.exists() ? file.size() : -1;
    }

    // Copies a file into the download folder; false when it cannot.
    bool Place(const std::string& source, const std::string& relative)
    {
        const QString target = QString::fromStdString(m_settings.downloadDirectory + "/" + relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        return QFile::copy(QString::fromStdString(source), target);
    }

    // An executable shell script standing in for ffmpeg.
    std::string FakeFfmpeg(const char* body)
    {
        const QString path = m_directory.filePath("fake-ffmpeg-" + QString::number(++m_fakeCount));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#!/bin/sh\n") + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path.toStdString();
    }

    // The duration in seconds that ffprobe reads from a media file, -1 when it cannot.
    static double Duration(const std::string& path)
    {
        QProcess probe;
        probe.start("/usr/bin/ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                         "default=noprint_wrappers=1:nokey=1", QString::fromStdString(path)});
        // ffprobe ends by itself; a loaded machine may take long to run it.
        if (!probe.waitForFinished(300000) || probe.exitCode() != 0)
            return -1;
        bool ok = false;
        const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
        return ok ? seconds : -1;
    }

    // The names in a folder of the download tree (files only).
    QStringList FilesIn(const std::string& relative)
    {
        return QDir(QString::fromStdString(m_settings.downloadDirectory + "/" + relative)).entryList(QDir::Files | QDir::Hidden);
    }

    ComPtr<Trellick::Model::Service::ProxyCombineManager> m_manager;
    Trellick::Model::Service::ProxyCombineSettings m_settings;
    std::string m_root;
    int m_fakeCount = 0;
};
