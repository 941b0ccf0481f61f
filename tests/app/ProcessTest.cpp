/*
 * Drives the built program as a child process and checks what it leaves behind: exit codes, stderr
 * text, log files, the database and the user configuration file. Tests seed or damage files first,
 * then launch, and read results once the process has ended, because the user file is saved at
 * exit. ConfigurationFiles does the seeding and the reading back inside the test process, with the
 * program's own password, so both sides can read each other's enciphered entries. The launching,
 * waiting and quitting come from ProcessFixture, whose data directory decides where the files are
 * looked for.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <csignal>
#include <sys/stat.h>

#include "ProcessFixture.h"
#include "ServiceContainer.h"
#include "appfw/AppFramework.h"
#include "appfw/config/IConfiguration.h"
#include "appfw/config/IConfigurationLoader.h"
#include "comptr.h"

namespace {

using appfw::config::IConfiguration;
using appfw::config::IConfigurationLoader;

// Configuration files written and read with the program's password.
class ConfigurationFiles
{
public:
    ConfigurationFiles()
    {
        AppFramework_CreateInstance(appfw::config::CLSID_Configuration, appfw::config::IID_IConfiguration,
                                    reinterpret_cast<void**>(&m_pConfiguration));
        AppFramework_CreateInstance(appfw::config::CLSID_JsonConfigurationLoader,
                                    appfw::config::IID_IConfigurationLoader, reinterpret_cast<void**>(&m_pLoader));
        // Set here, so that it is in place before a test can call Save or Load.
        m_pLoader->SetPassword(Trellick::ServiceContainer::ConfigurationPassword());
    }

    void AddText(const char* id, const char* value, bool encrypt)
    {
        ComPtr<appfw::config::IConfigurationProperty> pProperty;
        m_pConfiguration->AddProperty(id, false, encrypt, appfw::config::ValueType::STRING, &pProperty);
        pProperty->SetValue(value);
    }
    HRESULT Save(const QString& path) { return m_pLoader->Save(path.toUtf8().constData(), m_pConfiguration, nullptr); }
    HRESULT Load(const QString& path) { return m_pLoader->Load(path.toUtf8().constData(), m_pConfiguration, nullptr); }
    // An unknown id gives "<missing>", so a comparison fails with a readable value instead of
    // going through a null property.
    std::string Text(const char* id)
    {
        ComPtr<appfw::config::IConfigurationProperty> pProperty;
        if (FAILED(m_pConfiguration->GetProperty(id, &pProperty)))
            return "<missing>";
        // Zeroed, so the result is an empty string if GetValue writes nothing.
        char buffer[256] = {};
        int length = 0;
        pProperty->GetValue(buffer, sizeof(buffer), &length);
        return buffer;
    }

private:
    ComPtr<IConfiguration> m_pConfiguration;
    ComPtr<IConfigurationLoader> m_pLoader;
};

// A file that cannot be opened reads as an empty array, so a caller cannot tell it from an empty
// file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only the permission bits are kept: a regular file's 0100600 becomes 0600. A failed stat gives 0,
// which cannot match an expected 0600.
unsigned Mode(const QString& path)
{
    struct stat status = {};
    return ::stat(path.toUtf8().constData(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

// Holds bare pointers, so the strings must outlive the WriteUserFile call, as literals do.
struct TextEntry
{
    const char* id;
    const char* value;
    bool encrypt;
};

class ProcessTest : public ProcessFixture
{
protected:
    // Writes the user file with the program's key; its path.
    QString WriteUserFile(std::initializer_list<TextEntry> entries)
    {
        const QString path = DataPath("Trellick.config.user.json");
        ConfigurationFiles user;
        for (const TextEntry& entry : entries)
            user.AddText(entry.id, entry.value, entry.encrypt);
        // EXPECT, since ASSERT returns without a value and does not compile in a function that
        // returns one.
        EXPECT_EQ(user.Save(path), S_OK);
        return path;
    }
};

// A first start makes the log file and the database; a normal end saves the
// user configuration and leaves no thread behind.
TEST_F(ProcessTest, FirstStartCreatesTheLogAndTheDatabase)
{
    // Waiting for the SIGTERM handler matters: before it is in place, Quit would kill the process
    // by the signal's default action and the exit would not count as normal.
    LaunchAndWaitUntilRunning();
    Quit(m_process);
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
    const std::string errors = m_process.readAllStandardError().toStdString();
    // Qt names these classes in its warnings about threads destroyed while running or objects used
    // from the wrong thread.
    EXPECT_EQ(errors.find("QThread"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("QObject"), std::string::npos) << errors;

    const QStringList logs = LogFiles();
    // ASSERT, because logs.front() below needs an element.
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(QRegularExpression("^Trellick_\\d{8}-\\d{6}\\.log$").match(logs.front()).hasMatch())
        << logs.front().toStdString();

    {
        // The inner scope destroys the connection object before removeDatabase, which otherwise
        // warns that the connection is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "process-test");
        database.setDatabaseName(DataPath("ProxyDB.sqlite"));
        ASSERT_TRUE(database.open());
        // Drops SQLite's internal tables, such as sqlite_sequence. Sorting then makes the joined
        // text independent of the order in which the tables are listed.
        QStringList tables = database.tables().filter(QRegularExpression("^(?!sqlite_)"));
        tables.sort();
        EXPECT_EQ(tables.join(',').toStdString(), "Clip,DownloadShot,Management,Metadata,Shot");
    }
    QSqlDatabase::removeDatabase("process-test");
    EXPECT_TRUE(QFileInfo::exists(DataPath("Trellick.config.user.json")));
}

// Both processes start from the same program directory while the first still runs, so the second
// has to give way.
TEST_F(ProcessTest, SecondStartEndsAtOnceAndAKilledInstanceBlocksNothing)
{
    LaunchAndWaitUntilRunning();
    Launch(m_second);
    ASSERT_TRUE(m_second.waitForFinished(60000));
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 255);
    EXPECT_EQ(LogFiles().size(), 1); // the second start wrote nothing
    // ... but says why it ended.
    const QString errors = QString::fromUtf8(m_second.readAllStandardError());
    EXPECT_TRUE(errors.contains("already running from " + m_programDirectory)) << errors.toStdString();

    // An instance that ends without detaching does not refuse the next start.
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    // SIGKILL leaves the program no chance to clean up. The wait makes sure it is gone before the
    // next start.
    ASSERT_TRUE(m_process.waitForFinished(60000));
    Launch(m_second);
    // Only the handler is waited for, as the database file already exists from the first instance
    // and would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return HandlesTerminate(m_second); }));
    Quit(m_second);
    EXPECT_EQ(m_second.exitCode(), 0);
}

TEST_F(ProcessTest, MissingDefaultConfigurationEndsTheStart)
{
    ASSERT_TRUE(QFile::remove(m_programDirectory + "/Trellick.config.json"));
    EXPECT_EQ(RunToEnd(), 255);
    // Finding the message in the log file shows that logging is up before the default
    // configuration is loaded.
    EXPECT_NE(LogText().find("[0xA0030002] Failed to load default configuration file.()"), std::string::npos)
        << LogText();
    EXPECT_TRUE(m_process.readAllStandardError().contains("[0xA0030002] Failed to load default configuration file."));
    // The start ended before it reached the database.
    EXPECT_FALSE(QFileInfo::exists(DataPath("ProxyDB.sqlite")));
}

// The passwords come from the user file deciphered and go back enciphered; the
// file lists the writable entries in the framework's format, owner-only.
TEST_F(ProcessTest, NormalExitWritesTheUserFileWithThePasswordsEnciphered)
{
    const QString userFile = WriteUserFile(
        {{"Network.Zephrant.Password", "s3cret", true}, {"Network.Proxy.Password", "proxy-s3cret", true}});
    LaunchAndWaitUntilRunning();
    Quit(m_process);
    ASSERT_EQ(m_process.exitCode(), 0);

    EXPECT_EQ(Mode(userFile), 0600u);
    const QByteArray text = ReadFile(userFile);
    // One search covers both passwords, since "proxy-s3cret" contains "s3cret".
    EXPECT_FALSE(text.contains("s3cret"));
    const QJsonDocument document = QJsonDocument::fromJson(text);
    // This also catches a file that could not be read, because empty text is not a JSON array.
    ASSERT_TRUE(document.isArray());
    QStringList ids;
    for (const QJsonValue& value : document.array())
    {
        const QJsonObject entry = value.toObject();
        // QJsonObject returns its keys sorted, so the order of the fields in the file does not
        // matter.
        EXPECT_EQ(entry.keys().join(',').toStdString(), "comment,encrypt,id,readOnly,value,valueType");
        EXPECT_FALSE(entry["readOnly"].toBool());
        ids << entry["id"].toString();
    }
    // The test did not seed this entry, so the save writes more than the file held before.
    EXPECT_TRUE(ids.contains("Local.Download.DirectoryPath"));
    EXPECT_TRUE(ids.contains("Network.Zephrant.Password"));
    EXPECT_FALSE(ids.contains("LocaleID")); // read-only entries stay in the default file

    // A fresh object, so the passwords compared below can only come from the saved file.
    ConfigurationFiles saved;
    ASSERT_EQ(saved.Load(userFile), S_OK);
    EXPECT_EQ(saved.Text("Network.Zephrant.Password"), "s3cret");
    EXPECT_EQ(saved.Text("Network.Proxy.Password"), "proxy-s3cret");
}

TEST_F(ProcessTest, TruncatedUserFileEndsTheStart)
{
    const QString userFile = WriteUserFile({{"Network.Zephrant.URL", "http://127.0.0.1:1/", false}});
    const QByteArray whole = ReadFile(userFile);
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The first half has the array's opening bracket but not its closing one, so it is no longer
    // valid JSON.
    file.write(whole.left(whole.size() / 2));
    // Closing flushes the shortened text to disk before the program reads it.
    file.close();

    EXPECT_EQ(RunToEnd(), 255);
    EXPECT_NE(LogText().find("[0xA0030003] Failed to load user configuration file.("), std::string::npos) << LogText();
    EXPECT_FALSE(QFileInfo::exists(DataPath("ProxyDB.sqlite")));
}

// A crash in the middle of the save at exit leaves the previous user file
// whole, and the program starts again with it.
TEST_F(ProcessTest, CrashWhileSavingKeepsTheOldUserFile)
{
    const QString userFile = WriteUserFile({{"Local.Download.DirectoryPath", "/media/old-choice", false}});
    const QByteArray before = ReadFile(userFile);

    // Launch splits each entry at its first '=' into name and value. The preloaded library acts in
    // the child only, not in the test process.
    LaunchAndWaitUntilRunning({"LD_PRELOAD=" CRASH_ON_RENAME_LIBRARY, "CRASH_ON_RENAME=Trellick.config.user.json"});
    Quit(m_process);
    // Proves that the crash took place; without it an unchanged file would say nothing about the
    // save.
    EXPECT_EQ(m_process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ReadFile(userFile), before);

    // Launch builds the environment anew, so this run has no preloaded library and can save
    // normally.
    LaunchAndWaitUntilRunning();
    Quit(m_process);
    EXPECT_EQ(m_process.exitCode(), 0);
    ConfigurationFiles saved;
    ASSERT_EQ(saved.Load(userFile), S_OK);
    EXPECT_EQ(saved.Text("Local.Download.DirectoryPath"), "/media/old-choice");
}

// A program directory that cannot take a probe directory (here one named
// "tempDir" is already there) makes the application-data location the data
// directory.
TEST_F(ProcessTest, BusyProgramDirectoryMovesTheDataToTheApplicationDataLocation)
{
    ASSERT_TRUE(QDir(m_programDirectory).mkdir("tempDir"));
    // Must be set before the launch: DataPath builds the path of the database that the launch
    // waits for, and with the old directory that wait would run into its deadline. The part up to
    // "xdg-data" is the XDG_DATA_HOME that Launch sets.
    m_dataDirectory = m_root.filePath("xdg-data/Corvane/TrellickLite");
    LaunchAndWaitUntilRunning();
    Quit(m_process);
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_EQ(LogFiles().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(DataPath("Trellick.config.user.json")));
    EXPECT_FALSE(QFileInfo::exists(m_programDirectory + "/ProxyDB.sqlite"));
}

// Neither the program directory (it holds "tempDir") nor the application-data
// location (its parent is a file) can take the data: the start ends, saying
// why where whoever started the program reads it.
TEST_F(ProcessTest, NoWritableDataDirectoryEndsTheStartAndSaysWhy)
{
    ASSERT_TRUE(QDir(m_programDirectory).mkdir("tempDir"));
    // No directory can be made beneath a regular file, whatever the user's permissions, so this
    // also works when the tests run as root.
    QFile blocker(m_root.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Extra entries are inserted after the fixture's own, so this value replaces the usual
    // XDG_DATA_HOME.
    EXPECT_EQ(RunToEnd({"XDG_DATA_HOME=" + blocker.fileName()}), 255);
    const QString errors = QString::fromUtf8(m_process.readAllStandardError());
    EXPECT_TRUE(errors.contains("No data folder can be written: " + blocker.fileName() + "/Corvane/TrellickLite"))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(m_programDirectory + " (it holds an entry named \"tempDir\")")) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_programDirectory + "/ProxyDB.sqlite"));
}

} // namespace
