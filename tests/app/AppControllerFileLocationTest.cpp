/*
 * Asks a running controller where a shot's folders and files are, and compares both the result
 * code and the path string with values worked out from rows the test has just inserted. The
 * fixture starts the controller with an account and the HLS format, then publishes a configuration
 * that carries the service URL and the download directory. Helpers insert either a shot with clip
 * rows or a shot with a downloaded-shot row, and the tests pass its shot number or its row id to
 * the controller. Rows go in after the start, so the answers come from the database as it stands
 * at the call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "ControllerFixture.h"
#include "Settings/Config.h"
#include "appfw/config/IConfigurationLoader.h"

namespace {

using Trellick::Model::Repository::ClipStatus;
using Stored = Trellick::Model::Repository::ShotStatus;

// Where a shot's files lie, from the rows of the real repository.
class AppControllerFileLocationTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // Set before SetTranscodeType, which copies it into the settings; the other way round the
        // controller would get an empty download directory.
        m_downloads = Path("downloads");
        SetTranscodeType(Trellick::TranscodeType::HLS);
        ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
        ASSERT_EQ(Controller().Start(m_settings), S_OK);

        // The clip file list reads the service URL and the download directory
        // from the configuration.
        ASSERT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_Configuration, appfw::config::IID_IConfiguration,
                                              reinterpret_cast<void**>(&m_pConfiguration)),
                  S_OK);
        ComPtr<appfw::config::IConfigurationLoader> pLoader;
        ASSERT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_JsonConfigurationLoader,
                                              appfw::config::IID_IConfigurationLoader,
                                              reinterpret_cast<void**>(&pLoader)),
                  S_OK);
        // The defaults are loaded first, so the test's own URL and directory, set next, are the
        // values that remain.
        ASSERT_EQ(pLoader->Load(TRELLICK_DEFAULT_CONFIG, m_pConfiguration, nullptr), S_OK);
        appfw::config::ConfigurationHelper::SetValue<const char*>(m_pConfiguration, "Network.Zephrant.URL",
                                                                  kServiceUrl);
        appfw::config::ConfigurationHelper::SetValue<const char*>(m_pConfiguration, "Local.Download.DirectoryPath",
                                                                  m_downloads.c_str());
        // Target is shared by the whole process, while m_pConfiguration belongs to this fixture
        // object, so TearDown has to reset it.
        Trellick::Configuration::Config::Target = m_pConfiguration.Get();
    }

    // GoogleTest calls this even when an assertion in SetUp has failed, so the shared pointer is
    // reset on that path too. That happens before the fixture's members are destroyed, and no
    // later test sees this test's configuration.
    void TearDown() override
    {
        Trellick::Configuration::Config::Target = nullptr;
        ControllerFixture::TearDown();
    }

    // Passes a fresh settings object, not a change to the current one, so the download directory
    // has to be given again with each format. The tests also call it while the controller is
    // running. A failed assertion leaves only this function, and the caller goes on.
    void SetTranscodeType(Trellick::TranscodeType type)
    {
        Trellick::AppSettings app;
        app.DownloadDirectoryPath = m_downloads;
        app.TranscodeType = type;
        ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
    }

    // The position in the list becomes the clip's index, so the order written in a test is the
    // clip order. The shot itself is stored as Downloading whatever its clips say. No file is
    // created on disk.
    long long AddShotWithClips(int shotNumber, const std::vector<std::pair<ClipStatus, std::string>>& clips)
    {
        const long long id = AddShotRow(shotNumber, Stored::Downloading);
        for (size_t i = 0; i < clips.size(); ++i)
            AddClipRow(id, static_cast<int>(i), clips[i].first, 1, clips[i].second);
        return id;
    }

    // transcodeNames goes into a single field as a comma-separated list, such as "s.mp4,s.m3u8".
    // The returned row id is what the combined and transcoded lookups take, while the lookups by
    // clip take the shot number.
    long long AddDownloaded(int shotNumber, Stored combine, const std::string& assetPath, const std::string& fileName,
                            const std::string& transcodeNames)
    {
        const long long id = AddShotRow(shotNumber, Stored::Downloaded);
        DownloadRow row;
        row.combine = combine;
        row.assetPath = assetPath;
        row.fileName = fileName;
        row.transcodeFileName = transcodeNames;
        AddDownloadShotRow(id, shotNumber, row);
        return id;
    }

    std::string m_downloads;
    ComPtr<appfw::config::IConfiguration> m_pConfiguration;
};

// The answers of the seven operations, and the path they leave in the caller's
// string (which starts as "unchanged").
TEST_F(AppControllerFileLocationTest, AnswersOfTheFileLocations)
{
    auto& controller = Controller();
    // The first clip has no path, so the second one decides: "a/b/c.MP4" gives the folder "a/b",
    // although its status is None and the third clip is the downloaded one.
    AddShotWithClips(1001, {{ClipStatus::Downloading, ""}, {ClipStatus::None, "a/b/c.MP4"}, {ClipStatus::Downloaded, "x/y.MP4"}});
    AddShotWithClips(1002, {{ClipStatus::Downloaded, "c.MP4"}});
    AddShotWithClips(1003, {{ClipStatus::Downloaded, "/a/c.MP4"}});
    AddShotWithClips(1004, {});
    AddShotWithClips(1005, {{ClipStatus::Downloaded, ""}});
    const int combined = static_cast<int>(AddDownloaded(1101, Stored::Combined, "A/1", "shot.MP4", "s.mp4,s.m3u8"));
    const int combining = static_cast<int>(AddDownloaded(1102, Stored::Combining, "A/2", "shot.MP4", ""));
    // An empty asset path puts this shot's folders directly under the download directory. Both
    // names carry their extension in the middle, which tells a search within the name from a test
    // of its ending.
    const int unnamed = static_cast<int>(AddDownloaded(1103, Stored::Combined, "", "", "s.mp4.part,x.mxf.gone"));
    const std::string folder = m_downloads + "/A/1/transcode";

    // The lambdas run in the loop below, all under the HLS format from SetUp. S_FALSE does not
    // always mean an untouched string: when names exist but none fits the format, the path is left
    // holding the transcode folder.
    const struct
    {
        const char* what;
        std::function<HRESULT(std::string&)> call;
        HRESULT hr;
        std::string path;
    } cases[] = {
        {"folder of the first clip with a path", [&](std::string& p) { return controller.GetDownloadedDirPath(1001, p); },
         S_OK, m_downloads + "/a/b"},
        {"a clip path of one part", [&](std::string& p) { return controller.GetDownloadedDirPath(1002, p); }, S_OK,
         m_downloads},
        {"a clip path beginning with /", [&](std::string& p) { return controller.GetDownloadedDirPath(1003, p); },
         S_OK, m_downloads + "/a"},
        {"no clips", [&](std::string& p) { return controller.GetDownloadedDirPath(1004, p); }, S_FALSE, "unchanged"},
        {"no clip with a path", [&](std::string& p) { return controller.GetDownloadedDirPath(1005, p); }, S_FALSE,
         "unchanged"},
        {"unknown shot", [&](std::string& p) { return controller.GetDownloadedDirPath(1999, p); }, MODEL_E_NOT_FOUND,
         "unchanged"},
        {"combined folder", [&](std::string& p) { return controller.GetCombinedDirPath(combined, p); }, S_OK,
         m_downloads + "/A/1"},
        {"combined folder without a path", [&](std::string& p) { return controller.GetCombinedDirPath(unnamed, p); },
         S_OK, m_downloads},
        {"no downloaded row", [&](std::string& p) { return controller.GetCombinedDirPath(4242, p); },
         MODEL_E_NOT_FOUND, "unchanged"},
        {"combined file", [&](std::string& p) { return controller.GetCombinedShotPath(combined, p); }, S_OK,
         m_downloads + "/A/1/shot.MP4"},
        {"still combining", [&](std::string& p) { return controller.GetCombinedShotPath(combining, p); }, S_FALSE,
         "unchanged"},
        {"combined without a name", [&](std::string& p) { return controller.GetCombinedShotPath(unnamed, p); },
         S_FALSE, "unchanged"},
        {"transcode folder", [&](std::string& p) { return controller.GetTranscodedDirPath(combined, p); }, S_OK,
         folder},
        {"HLS playlist, listed second", [&](std::string& p) { return controller.GetTranscodedShotPath(combined, p); },
         S_OK, folder + "/s.m3u8"},
        {"no transcoded names", [&](std::string& p) { return controller.GetTranscodedShotPath(combining, p); },
         S_FALSE, "unchanged"},
        {"no name with the extension", [&](std::string& p) { return controller.GetTranscodedShotPath(unnamed, p); },
         S_FALSE, m_downloads + "/transcode"},
        {"log folder not made yet", [&](std::string& p) { return controller.GetLogFolder(p); }, S_FALSE,
         "unchanged"},
    };
    for (const auto& c : cases)
    {
        std::string path = "unchanged";
        EXPECT_EQ(c.call(path), c.hr) << c.what;
        EXPECT_EQ(path, c.path) << c.what;
    }
    // The lookup of shot 1999 in the table must also have logged the shot's full name, which is
    // the service URL followed by the shot number.
    bool loggedNotFound = false;
    for (const std::string& line : m_view.Logs())
        loggedNotFound = loggedNotFound || line.find("Not found shot. : ShotName=http://zephrant.test/Shots/1999") !=
                                               std::string::npos;
    EXPECT_TRUE(loggedNotFound);

    // The configured format picks the name: the first one that carries its
    // extension anywhere in it.
    const struct
    {
        Trellick::TranscodeType type;
        int shot;
        HRESULT hr;
        std::string path;
    } formats[] = {{Trellick::TranscodeType::MP4, combined, S_OK, folder + "/s.mp4"},
                   {Trellick::TranscodeType::MXF, combined, S_FALSE, folder},
                   {Trellick::TranscodeType::MP4, unnamed, S_OK, m_downloads + "/transcode/s.mp4.part"},
                   {Trellick::TranscodeType::MXF, unnamed, S_OK, m_downloads + "/transcode/x.mxf.gone"}};
    for (const auto& f : formats)
    {
        // The new format counts from the next call, without a restart. With "s.mp4,s.m3u8", MP4
        // finds "s.mp4", while MXF finds nothing and leaves only the folder with S_FALSE.
        SetTranscodeType(f.type);
        std::string path = "unchanged";
        EXPECT_EQ(controller.GetTranscodedShotPath(f.shot, path), f.hr) << static_cast<int>(f.type);
        EXPECT_EQ(path, f.path) << static_cast<int>(f.type);
    }

    // Created only now, because the table above needs the log folder to be absent for its S_FALSE
    // answer.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_dataDirectory + "/log")));
    std::string log;
    EXPECT_EQ(controller.GetLogFolder(log), S_OK);
    EXPECT_EQ(log, m_dataDirectory + "/log");
    ASSERT_TRUE(StopWithin(100));
}

// Only the downloaded clips are listed, whether or not their files are on disk.
TEST_F(AppControllerFileLocationTest, ClipFilesAreTheDownloadedClips)
{
    AddShotWithClips(1001, {{ClipStatus::Downloaded, "x/1.MP4"}, {ClipStatus::Downloading, "x/2.MP4"},
                            {ClipStatus::Downloaded, "x/3.MP4"}});
    AddShotWithClips(1002, {{ClipStatus::Downloading, "y/1.MP4"}});
    // Starts with an entry so that the comparison also shows that the call replaces the list and
    // does not append to it.
    std::vector<std::string> files{"left over"};
    EXPECT_EQ(Controller().GetDownloadedClipFiles(1001, files), S_OK);
    EXPECT_EQ(files, (std::vector<std::string>{m_downloads + "/x/1.MP4", m_downloads + "/x/3.MP4"}));
    // The list still holds the two files of shot 1001 here. A shot with no downloaded clip is a
    // success with an empty list, unlike an unknown shot.
    EXPECT_EQ(Controller().GetDownloadedClipFiles(1002, files), S_OK);
    EXPECT_TRUE(files.empty());
    // Filled again because the previous call emptied it; otherwise the last check could not show
    // that a failed lookup clears the list as well.
    files = {"left over"};
    EXPECT_EQ(Controller().GetDownloadedClipFiles(1999, files), MODEL_E_NOT_FOUND);
    EXPECT_TRUE(files.empty());
    ASSERT_TRUE(StopWithin(100));
}

} // namespace
