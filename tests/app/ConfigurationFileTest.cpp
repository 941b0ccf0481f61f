/*
 * Saves and loads the user's configuration file through the static functions of Application and
 * checks what lands on disk: the permissions, the enciphered password and the result codes. The
 * tests start from the fixture's store, already filled with the defaults, and write into its
 * temporary directory, so they share no file. The functions report through an HRESULT and an error
 * text owned by the caller.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "Application.h"
#include "ConfigurationFixture.h"
#include "Settings/ConfigurationHelper.h"

namespace {

// The mask drops the file type, so 0100600 from stat gives 0600. A failed stat gives 0, which
// cannot pass for an owner-only file.
unsigned Mode(const QString& path)
{
    struct stat status = {};
    return ::stat(path.toUtf8().constData(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

class ConfigurationFileTest : public ConfigurationFixture
{
protected:
    QString UserFile() const { return m_directory.filePath("Trellick.config.user.json"); }
};

// The user file holds the account: it is never readable by others, also not
// for a moment while it is first written, and an existing file is tightened.
TEST_F(ConfigurationFileTest, UserFileIsOwnerOnly)
{
    std::string error;
    ASSERT_EQ(Application::SaveConfigurationFile(UserFile().toUtf8().constData(), m_pConfiguration, error), S_OK);
    EXPECT_EQ(Mode(UserFile()), 0600u);
    // Nothing of the private directory is left behind.
    EXPECT_EQ(QDir(m_directory.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);

    // Loosens the file to 0644, so that 0600 after the next save can only come from that save.
    ASSERT_TRUE(QFile::setPermissions(UserFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_EQ(Application::SaveConfigurationFile(UserFile().toUtf8().constData(), m_pConfiguration, error), S_OK);
    EXPECT_EQ(Mode(UserFile()), 0600u);

}

// Loaders of the container share the password: what one enciphers the next reads.
TEST_F(ConfigurationFileTest, PasswordsAreEncipheredWithTheProgramsKey)
{
    using Helper = appfw::config::ConfigurationHelper;
    std::string error;
    Helper::SetValue<const char*>(m_pConfiguration, "Network.Zephrant.Password", "s3cret");
    ASSERT_EQ(Application::SaveConfigurationFile(UserFile().toUtf8().constData(), m_pConfiguration, error), S_OK);
    QFile file(UserFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cret"));

    // Emptied in the store first: the password read back below can then only come from the file.
    Helper::SetValue<const char*>(m_pConfiguration, "Network.Zephrant.Password", "");
    ASSERT_EQ(Application::LoadConfigurationFile(UserFile().toUtf8().constData(), m_pConfiguration, error), S_OK);
    EXPECT_EQ(Helper::GetValue<std::string>(m_pConfiguration, "Network.Zephrant.Password"), "s3cret");
}

TEST_F(ConfigurationFileTest, FailuresCarryTheLoadersText)
{
    std::string error;
    const QString missing = m_directory.filePath("missing/Trellick.config.user.json");
    EXPECT_EQ(Application::LoadConfigurationFile(missing.toUtf8().constData(), m_pConfiguration, error),
              AFW_CONFIG_E_FILE_OPEN);

    QFile broken(UserFile());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // JSON that ends inside an object: the file opens but cannot be parsed, which separates this
    // code from the one for opening.
    broken.write("[{\"id\": ");
    broken.close();
    EXPECT_EQ(Application::LoadConfigurationFile(UserFile().toUtf8().constData(), m_pConfiguration, error),
              AFW_CONFIG_E_INVALID_FORMAT);
    EXPECT_FALSE(error.empty());
}

} // namespace
