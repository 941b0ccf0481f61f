#include <string>

#include <QDir>
#include <gtest/gtest.h>

#include "Service/Path.h"

using util::Path;

namespace {

TEST(PathTest, CombineJoinsWithOneSlash)
{
    const struct
    {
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

TEST(PathTest, SanitisedLevelsStayUnderTheirRoot)
{
    const std::string root = "/data/downloads";
    for (const char* name : {"../../etc", "..", "/", "a/../..", "\x01..\x7F/..", "...", "./.."})
    {
        const std::string level = Path::toFolderName(name);
        const std::string path = Path::combine(root, Path::combine(level, "original"));
        const QString clean = QDir::cleanPath(QString::fromStdString(path));
        EXPECT_TRUE(clean.startsWith(QString::fromStdString(root) + "/")) << name << " -> " << path;
        EXPECT_EQ(std::string::npos, level.find('/')) << name;
        EXPECT_NE("..", level) << name;
        EXPECT_TRUE(level.empty() || level.front() != '.') << name;
    }
}

} // namespace
