#include <string>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ReadOnlyFolder.h"
#include "Service/Util/Dirve.h"

using util::Dirve;

namespace {

TEST(DirveTest, MeasuresTheVolumeOfThePathsDirectory)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const std::string dir = temporary.path().toStdString();

    // The file need not exist; its directory must.
    EXPECT_GT(Dirve::getEnableSize((dir + "/clip.MP4").c_str()), 0);
    // A trailing slash measures the parent of the last directory.
    EXPECT_GT(Dirve::getEnableSize((dir + "/missing/").c_str()), 0);
    // A directory that does not exist yet is not searched upwards.
    EXPECT_EQ(0, Dirve::getEnableSize((dir + "/missing/clip.MP4").c_str()));

    // A relative path is measured relative to the working directory.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temporary.path()));
    ASSERT_TRUE(QDir().mkdir("sub"));
    EXPECT_GT(Dirve::getEnableSize("sub/clip.MP4"), 0);
    QDir::setCurrent(previous);
}

TEST(DirveTest, NothingToMeasureGivesZero)
{
    for (const char* path : {"clip.MP4", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(0, Dirve::getEnableSize(path)) << (path ? path : "null");
}

// What a folder does with a new file, and that the try leaves nothing behind.
TEST(DirveTest, FolderStateSaysWhyAFolderTakesNoFile)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const std::string dir = temporary.path().toStdString();
    ASSERT_TRUE(QDir(temporary.path()).mkdir("kept"));
    QFile file(temporary.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(Dirve::FolderState::Writable, Dirve::getFolderState((dir + "/kept").c_str()));
    EXPECT_TRUE(QDir(temporary.filePath("kept")).isEmpty());
    for (const std::string& path : {dir + "/missing", dir + "/file", std::string()})
        EXPECT_EQ(Dirve::FolderState::Missing, Dirve::getFolderState(path.c_str())) << path;
    EXPECT_EQ(Dirve::FolderState::Missing, Dirve::getFolderState(nullptr));

    ReadOnlyFolder readOnly(dir + "/kept");
    if (!readOnly.Active())
        GTEST_SKIP() << readOnly.Why();
    EXPECT_EQ(Dirve::FolderState::NotWritable, Dirve::getFolderState((dir + "/kept").c_str()));
}

} // namespace
