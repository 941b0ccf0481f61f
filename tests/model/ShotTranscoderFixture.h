/*
 * Sets up a transcode manager on a real repository and builds the shots it is to work on. SetUp
 * points the manager at directories below a temporary root; AddShot copies proxy files there and
 * writes the Clip, DownloadShot and Metadata rows that describe them. A test may then change
 * m_settings and apply it again, for example to put a script in the place of ffmpeg, before
 * starting the manager. Row and Probe read back the database row and the media file that result.
 */
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "ProxyDatabaseFixture.h"
#include "Service/Media/ProxyTranscodeManager.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"
#include "SimulatedService.h"

// A transcode service over a real repository, with a download tree in a
// temporary directory filled with the simulated service's small MP4 proxies
// and the system's ffmpeg.
class ShotTranscoderFixture : public ProxyDatabaseFixture
{
protected:
    static constexpr const char* kFfmpeg = "/usr/bin/ffmpeg";

    void SetUp() override
    {
        // The base class goes first, as it provides the repository handed to the manager below.
        ProxyDatabaseFixture::SetUp();
        ASSERT_TRUE(m_root.isValid());
        m_manager = new Trellick::Model::Service::ProxyTranscodeManager();
        // The manager is reference counted and held by a plain pointer, so this reference is the
        // fixture's own and is given back in TearDown.
        m_manager->AddRef();
        ASSERT_EQ(S_OK, m_manager->SetRepository(m_repository.Get()));
        m_settings.dataDirectory = Path("data");
        m_settings.downloadDirectory = Path("download");
        m_settings.workDirectory = Path("work/ProxyTranscode");
        m_settings.ffmpegPath = kFfmpeg;
        m_settings.fileNameRule = 1;
        m_settings.parallelTranscodes = 2;
        m_settings.monitoringIntervalSec = 1;
        ASSERT_EQ(S_OK, m_manager->SetTranscodeSettings(m_settings));
    }

    void TearDown() override
    {
        // Stopped before the reference is released and before the temporary directory goes away
        // with the fixture object, so that no transcode is left working on either.
        m_manager->Stop(-1);
        m_manager->Release();
    }

    // Builds the path without creating or checking anything; callers make the directories they
    // need.
    std::string Path(const std::string& relative) const { return m_root.filePath(QString::fromStdString(relative)).toStdString(); }

    // The manager is handed the settings by this call, so a test that edits m_settings has to call
    // it for the change to count.
    void ApplySettings() { ASSERT_EQ(S_OK, m_manager->SetTranscodeSettings(m_settings)); }

    // The proxy clip files of the simulated service's data set, in a fixed order.
    static std::vector<std::string> ProxyClips()
    {
        std::vector<std::string> files;
        QDirIterator it(QString::fromStdString(SimulatedService::DataDir() + "/ftproot"), {"*.MP4"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString path = it.next();
            if (!path.endsWith("_AV.MP4"))
                files.push_back(path.toStdString());
        }
        // QDirIterator promises no order. Sorting makes clip i of a shot the same source file at
        // each run.
        std::sort(files.begin(), files.end());
        return files;
    }

    // A DownloadShot row "Shots/<shotId>" with clips copied from the data
    // set into <download>/<folder>/<clip>.MP4, chained in list order, and a
    // metadata record whose clip name is clipName.
    void AddShot(long long shotId, const std::string& folder, int clipCount, const std::string& clipName = "S",
                 long long contentSize = -1)
    {
        using namespace Trellick::Model::Repository;
        const auto sources = ProxyClips();
        // Each clip needs a source file of its own, so the data set limits how many clips a shot
        // can have.
        ASSERT_GE(static_cast<int>(sources.size()), clipCount);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("download/" + folder))));
        for (int i = 0; i < clipCount; ++i)
        {
            // For shot 7 with two clips the names are C7_0 and C7_1, and the global ids GC7_0 and
            // GC7_1.
            const std::string name = "C" + std::to_string(shotId) + "_" + std::to_string(i);
            const std::string asset = folder + "/" + name + ".MP4";
            ASSERT_TRUE(QFile::copy(QString::fromStdString(sources[i]), QString::fromStdString(Path("download/" + asset))));
            auto clip = NewRecord<IProxyClipData>(RepositoryDataType::ProxyClipData, IID_IProxyClipData);
            clip->SetShotID(shotId);
            clip->SetName(name.c_str());
            clip->SetIndex(i);
            clip->SetGlobalClipID(("G" + name).c_str());
            // Spells the id of the next clip just as the line above will when its turn comes: clip
            // 0 of shot 7 points to "GC7_1", and the last clip gets an empty string. If the two
            // spellings differed, the chain would break.
            clip->SetNextGlobalClipID(i + 1 < clipCount ? ("GC" + std::to_string(shotId) + "_" + std::to_string(i + 1)).c_str() : "");
            // A negative size, the default, means the real size of the file. Any other value, 0
            // included, is stored as given, so a test can make the row disagree with the file on
            // disk.
            clip->SetContentSize(contentSize >= 0 ? contentSize : QFileInfo(QString::fromStdString(sources[i])).size());
            clip->SetAssetPath(asset.c_str());
            ASSERT_EQ(S_OK, m_repository->SetClip(clip));
        }
        auto row = NewRecord<IProxyDownloadShotData>(RepositoryDataType::ProxyDownloadShotData,
                                                     IID_IProxyDownloadShotData);
        row->SetShotID(shotId);
        row->SetName(("zephrant/Shots/" + std::to_string(shotId)).c_str());
        // Names the head of the chain, from which the other clips follow by their next ids. It is
        // written even with a clipCount of 0, when no such clip exists.
        row->SetGlobalClipID(("GC" + std::to_string(shotId) + "_0").c_str());
        row->SetFormat("MP4");
        row->SetAssetPath(folder.c_str());
        ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
        auto metadata = NewRecord<IProxyMetadata>(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
        metadata->SetShotID(shotId);
        metadata->SetClipName(clipName.c_str());
        ASSERT_EQ(S_OK, m_repository->SetMetadata(shotId, metadata));
    }

    ComPtr<Trellick::Model::Repository::IProxyDownloadShotData> Row(long long shotId)
    {
        ComPtr<Trellick::Model::Repository::IProxyDownloadShotData> row;
        EXPECT_EQ(S_OK, m_repository->GetDownloadShot(shotId, &row));
        return row;
    }

    // ffprobe's "key=value" lines of the file's format and streams.
    static std::string Probe(const std::string& path)
    {
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-show_entries", "format=format_name,duration:stream=codec_type",
                                "-of", "default=noprint_wrappers=1", QString::fromStdString(path)});
        // ffprobe ends by itself; a loaded machine may take long to run it.
        probe.waitForFinished(300000);
        // Error output is appended, so a file that ffprobe cannot read gives its message in place
        // of the expected lines, and a failing comparison shows the reason.
        return probe.readAllStandardOutput().toStdString() + probe.readAllStandardError().toStdString();
    }

    // A stand-in for ffmpeg: a shell script with the given body.
    std::string FakeFfmpeg(const std::string& body)
    {
        // The path is the same at each call, so a second script replaces the first. It takes
        // effect once the test puts the returned path into m_settings.ffmpegPath and applies the
        // settings.
        const std::string path = Path("fake/ffmpeg");
        QDir().mkpath(QString::fromStdString(Path("fake")));
        QFile script(QString::fromStdString(path));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write(("#!/bin/sh\n" + body + "\n").c_str());
        // Closing writes out the buffered text, and Linux refuses to run a file that is still open
        // for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Googletest builds a new fixture object for each test, so each gets an empty tree, which is
    // deleted with the object.
    QTemporaryDir m_root;
    Trellick::Model::Service::ProxyTranscodeManager* m_manager = nullptr;
    Trellick::Model::Service::ProxyTranscodeSettings m_settings;
};
