/*
 * Checks which paths the guard lets the application delete, by running a table of paths against a
 * temporary directory tree and a list of two directories to keep.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Controller/Files/DataRemovalGuard.h"

namespace {

using Trellick::DataRemovalGuard;

TEST(DataRemovalGuardTest, RefusesPathsThatHoldMoreThanTheApplicationsData)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string base = root.path().toStdString();
    const std::string data = base + "/app/data";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
    // A link to the data directory's parent is that parent.
    ASSERT_TRUE(QFile::link(QString::fromStdString(base + "/app"), QString::fromStdString(base + "/link")));
    const std::vector<std::string> kept = {data, DataRemovalGuard::ApplicationDirectory()};

    // Rows expect a refusal when the path is empty, relative, or the same as or above a kept
    // directory, and removal below or beside one. The path data-other begins with the same text as
    // data but is a sibling, so comparing by string prefix alone would fail here.
    const struct
    {
        std::string path;
        bool removable;
    } cases[] = {
        {"", false},
        {"downloads", false},
        {"./downloads", false},
        {"/", false},
        {"/.", false},
        {QDir::homePath().toStdString(), false},
        {QDir::homePath().toStdString() + "/", false},
        {base + "/app", false},
        {base + "/link", false},
        {data, false},
        {data + "/", false},
        {base + "/app/../app", false},
        {DataRemovalGuard::ApplicationDirectory(), false},
        {data + "/thumbnail", true},
        {data + "/temp/", true},
        {base + "/downloads", true},
        {base + "/app/data-other", true},
    };
    for (const auto& c : cases)
    {
        // Fresh for each row, so a refusal's text can't carry over into the check of the next.
        std::string reason;
        EXPECT_EQ(DataRemovalGuard::IsRemovable(c.path, kept, reason), c.removable) << '"' << c.path << '"';
        EXPECT_EQ(reason.empty(), c.removable) << reason;
    }
}

} // namespace
