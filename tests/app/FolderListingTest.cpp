#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "Controller/Files/FolderListing.h"

namespace {

using Trellick::FolderListing;

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The listing holds the folder's own names as they were when it was read:
// files, folders and links (a dangling one too, told as a link), nothing of a
// sub-folder, nothing outside, nothing made after it.
TEST(FolderListingTest, HoldsTheFoldersNamesAndTellsTheLinks)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + "/thumb nails -ñ";
    Touch(folder + "/GCID1.jpg");
    Touch(folder + "/sub/GCID2.jpg");
    Touch(root.path() + "/outside.jpg");
    ASSERT_TRUE(QFile::link(root.path() + "/outside.jpg", folder + "/GCID3.jpg"));
    ASSERT_TRUE(QFile::link(folder + "/gone.jpg", folder + "/GCID4.jpg"));

    const FolderListing listing(folder.toStdString());
    Touch(folder + "/GCID5.jpg");
    ASSERT_TRUE(listing.IsRead());
    const struct
    {
        const char* name;
        bool there;
        bool link;
    } cases[] = {
        {"GCID1.jpg", true, false},  {"sub", true, false},
        {"GCID3.jpg", true, true},   {"GCID4.jpg", true, true}, // a dangling link counts
        {"GCID2.jpg", false, false}, {"sub/GCID2.jpg", false, false},
        {"outside.jpg", false, false}, {"../outside.jpg", false, false},
        {".", false, false},         {"..", false, false},
        {"GCID5.jpg", false, false}, // made after the listing
        {"", false, false},
    };
    for (const auto& c : cases)
    {
        bool isLink = !c.link;
        EXPECT_EQ(listing.Has(c.name, &isLink), c.there) << c.name;
        EXPECT_EQ(isLink, c.link) << c.name;
    }
}

TEST(FolderListingTest, AFolderThatCannotBeReadHoldsNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Touch(root.path() + "/file");
    for (const QString& folder : {root.path() + "/missing", root.path() + "/file"})
    {
        const FolderListing listing(folder.toStdString());
        EXPECT_FALSE(listing.IsRead());
        EXPECT_FALSE(listing.Has("file"));
    }
}

} // namespace
