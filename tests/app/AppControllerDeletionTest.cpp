#include <gtest/gtest.h>

#include <QByteArray>

#include "ControllerFixture.h"

namespace {

// The data deletion that "All Clear" asks for at the final stop.
class AppControllerDeletionTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        m_savedHome = qgetenv("HOME");
        // A home of the test's own, holding the user's other files.
        m_home = Path("home");
        qputenv("HOME", QByteArray::fromStdString(m_home));
        Touch(m_home + "/Documents/letter.txt");

        // Files of the data directory that stay, and data that goes.
        Touch(m_dataDirectory + "/Trellick.config.user.json");
        Touch(m_dataDirectory + "/log/Trellick_20240101-120000.log");
        Touch(m_settings.ThumbnailDirectory + "/A001.jpg");
        Touch(m_settings.TempDirectory + "ProxyCombine/list.txt");
    }

    void TearDown() override
    {
        ControllerFixture::TearDown();
        qputenv("HOME", m_savedHome);
    }

    // Starts with the download directory, asks for the deletion and stops.
    void StartAndClear(const std::string& downloadDirectory)
    {
        Trellick::AppSettings app;
        app.DownloadDirectoryPath = downloadDirectory;
        ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
        ASSERT_EQ(Controller().Start(m_settings), S_OK);
        ASSERT_TRUE(Exists(DatabasePath()));
        ASSERT_EQ(Controller().RequestDeleteDataFilesWhenStop(), S_OK);
        ASSERT_TRUE(StopWithin(100));
    }

    void ExpectOnlyDataGone()
    {
        EXPECT_FALSE(Exists(DatabasePath()));
        EXPECT_FALSE(Exists(m_settings.ThumbnailDirectory));
        EXPECT_FALSE(Exists(m_settings.TempDirectory));
        EXPECT_TRUE(Exists(m_dataDirectory + "/Trellick.config.user.json"));
        EXPECT_TRUE(Exists(m_dataDirectory + "/log/Trellick_20240101-120000.log"));
        EXPECT_TRUE(Exists(m_home + "/Documents/letter.txt"));
    }

    QByteArray m_savedHome;
    std::string m_home;
};

TEST_F(AppControllerDeletionTest, RemovesTheDatabaseAndTheThreeDirectories)
{
    const std::string downloads = Path("downloads");
    Touch(downloads + "/20240101/A001/A001C001.MP4");
    Touch(Path("beside-downloads.txt"));
    StartAndClear(downloads);
    ExpectOnlyDataGone();
    EXPECT_FALSE(Exists(downloads));
    EXPECT_TRUE(Exists(Path("beside-downloads.txt")));
}

// A download directory that would take the user's files or the program's own
// directories with it is kept whole; the rest is deleted.
TEST_F(AppControllerDeletionTest, KeepsADownloadDirectoryThatHoldsOtherThings)
{
    const std::string cases[] = {m_home, m_root.path().toStdString(), m_dataDirectory};
    for (const std::string& downloads : cases)
    {
        SCOPED_TRACE(downloads);
        Touch(m_settings.ThumbnailDirectory + "/A001.jpg");
        StartAndClear(downloads);
        ExpectOnlyDataGone();
        m_pController.reset();
    }
}

TEST_F(AppControllerDeletionTest, NothingIsDeletedWithoutTheRequest)
{
    Trellick::AppSettings app;
    app.DownloadDirectoryPath = Path("downloads");
    ASSERT_EQ(Controller().SetAppSettings(app), S_OK);
    ASSERT_EQ(Controller().Start(m_settings), S_OK);
    ASSERT_TRUE(StopWithin(100));
    EXPECT_TRUE(Exists(DatabasePath()));
    EXPECT_TRUE(Exists(m_settings.ThumbnailDirectory + "/A001.jpg"));
    EXPECT_TRUE(Exists(app.DownloadDirectoryPath));
}

} // namespace
