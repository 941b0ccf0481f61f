/*
 * Checks where the lookup of ffmpeg goes, first the program's own directory and then PATH, using
 * empty files marked executable.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Controller/Services/ServiceSettings.h"

namespace {

// Restores an environment variable when it goes.
class EnvironmentScope
{
public:
    // The old value is read in the initializer list, before the body overwrites it.
    EnvironmentScope(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentScope() { qputenv(m_name, m_saved); }

private:
    const char* m_name;
    QByteArray m_saved;
};

TEST(FfmpegPathTest, BesideTheProgramFirstThenOnThePath)
{
    const QString beside = QCoreApplication::applicationDirPath() + "/ffmpeg";
    // An ffmpeg already beside the program would win at once and, later, be overwritten and
    // removed by this test.
    ASSERT_FALSE(QFile::exists(beside));
    QTemporaryDir bin;
    const QString onPath = bin.filePath("ffmpeg");
    QFile tool(onPath);
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // PATH now holds the temporary directory alone, so an installed ffmpeg can't be found in its
    // place.
    EnvironmentScope path("PATH", bin.path().toUtf8());
    EXPECT_EQ(Trellick::ServiceSettings::GetFfmpegPath(), onPath.toStdString());

    {
        QFile local(beside);
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.close();
        local.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(Trellick::ServiceSettings::GetFfmpegPath(), beside.toStdString());
        // Removed so that the last check finds neither file.
        local.remove();
    }

    // Without any, the path beside the program names what is missing.
    tool.remove();
    EXPECT_EQ(Trellick::ServiceSettings::GetFfmpegPath(), beside.toStdString());
}

} // namespace
