/*
 * Checks the path helpers with tables of cases: joining two pieces, turning a name from outside
 * into one folder level, cutting long names, and deciding whether a path lies in a folder. The
 * joining, naming and cutting tests work on strings alone, while the inside test needs real
 * folders and a symbolic link. The last test chains the helpers, passing hostile names through
 * toFolderName and then combine, to show that the result stays below the root.
 */
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Path.h"

using util::Path;

namespace {

TEST(PathTest, CombineJoinsWithOneSlash)
{
    const struct
    {
        // An empty side gives the other back unchanged, so "" and "/b" keep the leading slash.
        // Only the slashes at the joint count, and just one is dropped: "a//" and "/b" give
        // "a//b".
        const char* a;
        const char* b;
        const char* expected;
    } cases[] = {
        {"a", "b", "a/b"},   {"a/", "/b", "a/b"}, {"a/", "b", "a/b"},     {"a", "/b", "a/b"},
        {"", "/b", "/b"},    {"a", "", "a"},      {"", "", ""},           {"a//", "/b", "a//b"},
        {"/root", "x/y", "/root/x/y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Path::combine(c.a, c.b)) << "'" << c.a << "' + '" << c.b << "'";
}

TEST(PathTest, FolderNamesFromOutsideAreOneSafeLevel)
{
    const struct
    {
        // Separators and control characters become "_", while dots and blanks at the front and
        // blanks at the end are dropped. A name made only of dots therefore ends up empty, which
        // callers have to expect.
        const char* name;
        const char* expected;
    } cases[] = {
        {"../../etc", "_._etc"},
        {"a/b", "a_b"},
        {"O'Brien", "O'Brien"},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"..", ""},
        {".", ""},
        {".hidden", "hidden"},
        {" . .x", "x"},
        {"tab\there\nnow", "tab_here_now"},
        {"back\\slash", "back_slash"},
        {"Dr. Who ", "Dr. Who"},
        {"2024-01-05", "2024-01-05"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Path::toFolderName(c.name)) << c.name;
}

// Long names from the service are cut to leave room for the suffixes the
// services add, never inside a UTF-8 character.
TEST(PathTest, FolderNamesAreCutAtACharacterBoundary)
{
    const auto repeat = [](const std::string& piece, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const struct
    {
        std::string name;
        // With a limit of 200 bytes, "x" and 2-byte letters stop at 1 + 99 * 2 = 199, and 3-byte
        // letters at 66 * 3 = 198.
        size_t expectedBytes;
    } cases[] = {
        {repeat("a", 300), Path::kMaxNameBytes},
        {repeat("a", Path::kMaxNameBytes), Path::kMaxNameBytes},
        {repeat("\xC3\xA9", 150), Path::kMaxNameBytes},                 // 2-byte letters, 200 fits whole
        {"x" + repeat("\xC3\xA9", 150), Path::kMaxNameBytes - 1},       // the cut would split one
        {repeat("\xE6\x98\xA0", 100), Path::kMaxNameBytes - 2},         // 3-byte letters
        {"ab" + repeat("\xF0\x9F\x8E\xAC", 80), Path::kMaxNameBytes - 2}, // 4-byte letters
        {repeat("a", Path::kMaxNameBytes - 1) + "  tail", Path::kMaxNameBytes - 1}, // no trailing blank
    };
    for (const auto& c : cases)
    {
        const std::string folder = Path::toFolderName(c.name);
        EXPECT_EQ(c.expectedBytes, folder.size()) << c.name.size();
        EXPECT_EQ(0, c.name.compare(0, folder.size(), folder)) << "a prefix of the name";
        // Decoding replaces a broken sequence with another character, so a name cut inside a
        // letter would not survive the round trip.
        EXPECT_EQ(QString::fromUtf8(folder.c_str()).toUtf8().toStdString(), folder) << "whole characters only";
        // Room for the longest suffix a service adds to a name.
        EXPECT_LE(folder.size() + std::string("_12_3_10000.m2ts").size(), 255u);
    }
}

TEST(PathTest, InsideMeansTheSameOrBelowAfterResolvingLinks)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string root = directory.path().toStdString();
    ASSERT_TRUE(QDir().mkpath(directory.filePath("real/sub")));
    ASSERT_TRUE(QFile::link(directory.filePath("real"), directory.filePath("link")));
    const struct
    {
        std::string root;
        std::string path;
        // "realm" shares its first letters with "real" but is a sibling, so comparing text alone
        // is not enough. Parts that do not exist yet still count as inside.
        bool inside;
    } cases[] = {
        {root + "/real", root + "/real", true},
        {root + "/real", root + "/real/", true},
        {root + "/real", root + "/real/sub/new/file", true},
        {root + "/real", root + "/real/../real/sub", true},
        {root + "/real", root + "/link/sub", true},
        {root + "/link", root + "/real/missing", true},
        {root + "/real", root + "/realm", false},
        {root + "/real", root + "/real/../other", false},
        {root + "/real/sub", root + "/real", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, Path::isInside(c.root, c.path)) << c.root << " / " << c.path;
}

TEST(PathTest, SanitisedLevelsStayUnderTheirRoot)
{
    const std::string root = "/data/downloads";
    for (const char* name : {"../../etc", "..", "/", "a/../..", "\x01..\x7F/..", "...", "./.."})
    {
        const std::string level = Path::toFolderName(name);
        // An empty level drops out of the join, which leaves "/data/downloads/original", still
        // under the root.
        const std::string path = Path::combine(root, Path::combine(level, "original"));
        const QString clean = QDir::cleanPath(QString::fromStdString(path));
        EXPECT_TRUE(clean.startsWith(QString::fromStdString(root) + "/")) << name << " -> " << path;
        EXPECT_EQ(std::string::npos, level.find('/')) << name;
        EXPECT_NE("..", level) << name;
        EXPECT_TRUE(level.empty() || level.front() != '.') << name;
    }
}

} // namespace
