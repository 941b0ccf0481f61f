#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "Controller/Files/FolderProbe.h"

namespace {

using Trellick::FolderProbe;

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The probe answers as a test of the joined full path would, inside a folder
// whose name is not plain, and finds nothing outside the folder.
TEST(FolderProbeTest, FindsWhatIsInTheFolderAndNothingOutsideIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + "/down load -ñ 'x'\n";
    Touch(folder + "/A/1001/C0.MP4");
    Touch(folder + "/A/1001/...");
    Touch(root.path() + "/outside.MP4");
    ASSERT_TRUE(QFile::link(folder + "/A/1001/gone.MP4", folder + "/A/1001/C1.MP4"));

    const FolderProbe probe(folder.toStdString());
    ASSERT_TRUE(probe.IsOpen());
    const struct
    {
        const char* path;
        bool there;
    } cases[] = {
        {"A/1001/C0.MP4", true},
        {"/A/1001/C0.MP4", true},    // joined as util::Path::combine joins it
        {"A//1001/C0.MP4", true},
        {"A/1001/C2.MP4", false},    // missing
        {"A/1001/C1.MP4", true},     // a dangling link counts, as with IsExistFile
        {"A/1001/...", true},        // a name of dots is not a way up
        {"", true},                  // the folder itself
        {"A/1001", true},
        {"../outside.MP4", false},   // would leave the folder
        {"A/../../outside.MP4", false},
        {"A/1001/../1001/C0.MP4", false},
        {"..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(probe.IsThere(c.path), c.there) << c.path;
}

TEST(FolderProbeTest, AFolderThatIsNotThereHoldsNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Touch(root.path() + "/file");
    for (const QString& folder : {root.path() + "/missing", root.path() + "/file"})
    {
        const FolderProbe probe(folder.toStdString());
        EXPECT_FALSE(probe.IsOpen());
        EXPECT_FALSE(probe.IsThere("file"));
        EXPECT_FALSE(probe.IsThere(""));
    }
}

} // namespace
