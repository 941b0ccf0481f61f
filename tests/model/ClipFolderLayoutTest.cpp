/*
 * Checks the rules that turn clip and shot data into paths, without downloading anything. The
 * first two tests call the ZephrantUtil path functions directly: one for the card folders and file
 * names below a root, one for deciding whether a stored path stays inside the download directory.
 * The last test asks ProxyDownloadManager for the name of each folder level, with metadata and
 * shot records made by the fixture's helpers. An empty result means that there is no path or no
 * level.
 */
#include <gtest/gtest.h>

#include "ProxyDatabaseFixture.h"
#include "Service/Download/ProxyDownloadManager.h"
#include "ZephrantUtil.h"

using namespace Trellick::Model::Repository;
using namespace Trellick::Model::Service;

namespace {

TEST(ClipFolderLayout, CardFoldersAndFilesOfAClip)
{
    const std::string root = "20240105/unknown/original";
    EXPECT_EQ(root + "/CONTENTS/AUDIO", ZephrantUtil::GetAudioFolderPath(root));
    EXPECT_EQ(root + "/CONTENTS/AVCLIP", ZephrantUtil::GetAvclipFolderPath(root));
    EXPECT_EQ(root + "/CONTENTS/CLIP", ZephrantUtil::GetClipFolderPath(root));
    EXPECT_EQ(root + "/CONTENTS/ICON", ZephrantUtil::GetIconFolderPath(root));
    EXPECT_EQ(root + "/CONTENTS/PROXY", ZephrantUtil::GetProxyFolderPath(root));
    EXPECT_EQ(root + "/CONTENTS/VIDEO", ZephrantUtil::GetVideoFolderPath(root));
    EXPECT_EQ(root + "/CONTENTS/VOICE", ZephrantUtil::GetVoiceFolderPath(root));

    // The paths are computed while the table is built; the loop only compares. The extension is
    // matched exactly: "MP4" gives .MP4, while "mp4" and an empty format both fall to .MOV in the
    // PROXY folder. Trailing slashes of either kind are dropped from a folder, so "a/b/\/" with
    // "n" and "x" gives "a/b/n.x". A name that is empty or just ".." yields no path at all.
    const struct
    {
        std::string path;
        std::string expected;
    } cases[] = {
        {ZephrantUtil::GetClipFilePath("original", "A001C002"), "original/CONTENTS/CLIP/A001C002.xml"},
        {ZephrantUtil::GetIconFilePath("original", "A001C002", "image/jpeg"), "original/CONTENTS/ICON/A001C002.jpg"},
        {ZephrantUtil::GetIconFilePath("original", "A001C002", "image/bmp"), "original/CONTENTS/ICON/A001C002.bmp"},
        // An icon of another kind has no path: the clip leaves it out.
        {ZephrantUtil::GetIconFilePath("original", "A001C002", "image/png"), ""},
        {ZephrantUtil::GetIconFilePath("original", "A001C002", "IMAGE/JPEG"), ""},
        {ZephrantUtil::GetBinFilePath("original", "A001C002"), "original/CONTENTS/PROXY/A001C002.bin"},
        {ZephrantUtil::GetProxyFilePath("original", "A001C002", "MP4"), "original/CONTENTS/PROXY/A001C002.MP4"},
        {ZephrantUtil::GetProxyFilePath("original", "A001C002", "mp4"), "original/CONTENTS/PROXY/A001C002.MOV"},
        {ZephrantUtil::GetProxyFilePath("original", "A001C002", ""), "original/CONTENTS/PROXY/A001C002.MOV"},
        {ZephrantUtil::GetAvclipFilePath("original", "A001C002", "MP4"), "original/CONTENTS/AVCLIP/A001C002.MP4"},
        {ZephrantUtil::GetAvclipFilePath("original", "A001C002", "MOV"), "original/CONTENTS/AVCLIP/A001C002.MOV"},
        {ZephrantUtil::GetFilePath("a/b/\\/", "n", "x"), "a/b/n.x"},
        // Clip names from the service are one name inside the card folder.
        {ZephrantUtil::GetFilePath("a", "../../etc/passwd", "xml"), "a/_._etc_passwd.xml"},
        {ZephrantUtil::GetFilePath("a", "..", "xml"), ""},
        {ZephrantUtil::GetFilePath("a", "", "xml"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.path);
}

TEST(ClipFolderLayout, ContainedPathsFromTheDatabase)
{
    // An empty path is contained, as a shot without folder levels has one. Dots inside a name or
    // at its start are allowed, so a plain search for ".." would wrongly refuse "a..b/c".
    for (const char* path : {"", "20240105", "20240105/Se\xC3\xA1n O'Connor/QX-200", "a..b/c", ".hidden/x"})
        EXPECT_TRUE(ZephrantUtil::IsContainedPath(path)) << path;
    // Refused are absolute paths and those with "." or ".." as a whole component, wherever it
    // stands. Even "a/../b" fails, although it would end up inside.
    for (const char* path : {"/etc", "..", "a/../b", "a/..", "./a", "a/./b"})
        EXPECT_FALSE(ZephrantUtil::IsContainedPath(path)) << path;
}

class SaveDirectoryNameTest : public ProxyDatabaseFixture
{
protected:
    // The creation time is what the date level falls back on when the metadata gives no readable
    // date.
    ComPtr<IProxyShotData> ShotCreated(const Trellick::Model::DateTimeOffset& created)
    {
        auto shot = NewShot("http://host/Shots/1");
        shot->SetCreateDateAndTime(created);
        return shot;
    }

    // Empty strings play the part of fields that the metadata lacks. The record is handed straight
    // to the function under test, so it is not attached to a shot.
    ComPtr<IProxyMetadata> Metadata(const char* created, const char* author, const char* device)
    {
        auto metadata = NewRecord<IProxyMetadata>(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
        metadata->SetCreateDate(created);
        metadata->SetAuthor(author);
        metadata->SetDeviceModelName(device);
        return metadata;
    }
};

TEST_F(SaveDirectoryNameTest, EachLevelIsOneSafeNameFromTheMetadataOrTheShot)
{
    // The shot's date differs from the metadata's, 20231231 against 20240105, so the expected name
    // shows which of the two was used.
    const auto shot = ShotCreated({2023, 12, 31, 23, 0, 0, 540});
    const auto metadata = Metadata("2024-01-05T10:20:30+09:00", "Se\xC3\xA1n O'Connor", "Kam\xC3\xA9ra/\xC3\x9Cnit 7");
    // "yesterday" does not parse as a date, which sends the date level to the shot, while the
    // empty author and device become "unknown".
    const auto unreadable = Metadata("yesterday", "", "");
    // Here the fields try to climb out of the folder. The author comes out as a single name
    // without separators, and a device of ".." has nothing usable left, so it becomes "unknown".
    const auto escaping = Metadata("", "../../escape attempt", "..");

    // The table holds plain pointers; the ComPtr variables above own the records and have to
    // outlive it. A null pointer stands for a shot without metadata and gives the same names as
    // the unreadable record. The type value 7 gives an empty name, just as None does.
    const struct
    {
        IProxyMetadata* metadata;
        SaveDirectoryType type;
        std::string expected;
    } cases[] = {
        {metadata, SaveDirectoryType::Date, "20240105"},
        // The offset is not applied: the date stands as the metadata writes it.
        {metadata, SaveDirectoryType::Author, "Se\xC3\xA1n O'Connor"},
        {metadata, SaveDirectoryType::Device, "Kam\xC3\xA9ra_\xC3\x9Cnit 7"},
        {unreadable, SaveDirectoryType::Date, "20231231"},
        {unreadable, SaveDirectoryType::Author, "unknown"},
        {unreadable, SaveDirectoryType::Device, "unknown"},
        {nullptr, SaveDirectoryType::Date, "20231231"},
        {nullptr, SaveDirectoryType::Author, "unknown"},
        {nullptr, SaveDirectoryType::Device, "unknown"},
        {escaping, SaveDirectoryType::Author, "_._escape attempt"},
        {escaping, SaveDirectoryType::Device, "unknown"},
        {metadata, SaveDirectoryType::None, ""},
        {metadata, static_cast<SaveDirectoryType>(7), ""},
    };
    // The failure text tests the pointer before it asks for the author, since some cases have no
    // metadata.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ProxyDownloadManager::GetSaveDirectoryName(shot, c.metadata, c.type))
            << static_cast<int>(c.type) << " " << (c.metadata ? c.metadata->Author() : "(no metadata)");
}

} // namespace
