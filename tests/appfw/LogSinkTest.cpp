/*
 * Checks the text formats and the console, file, debug and callback sinks. Records go straight
 * into a sink's Write, with no logger or manager before it, and the tests look at what comes out:
 * captured stdout, the arguments of a callback, or files, nearly all below a temporary directory.
 * Fixed times make both the lines and the file names predictable. A file sink takes its settings
 * first, opens its file with the first record it can write, and is released before the file is
 * read, except where the test is about a sink that is still open.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "appfw/AppFramework.h"
#include "appfw/logging/ICallbackLogSink.h"
#include "appfw/logging/IFileLogSink.h"
#include "comptr.h"
#include "logging/Directory.h"
#include "logging/LogSink.h"

namespace {

using appfw::logging::DateTime;
using appfw::logging::ICallbackLogSink;
using appfw::logging::IFileLogSink;
using appfw::logging::ILogSink;
using appfw::logging::LogLevel;
using appfw::logging::LogSink;

const DateTime kTime = {2021, 3, 4, 5, 6, 7, 250};
// Two seconds after kTime, so a file named after the wrong record shows as 050609 in place of
// 050607, or the other way round.
const DateTime kLater = {2021, 3, 4, 5, 6, 9, 0};

// iid must be the id of T itself: the cast to void** keeps the compiler from noticing a mismatch.
template <class T>
ComPtr<T> Create(const GUID& clsid, const GUID& iid)
{
    ComPtr<T> p;
    EXPECT_EQ(AppFramework_CreateInstance(clsid, iid, reinterpret_cast<void**>(&p)), S_OK);
    return p;
}

// A file that cannot be opened reads as "<missing>", which sets it apart from an empty one when a
// comparison fails.
std::string ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// The level is padded to five characters, as in "[WARN ]", so that names line up, and an unknown
// level becomes five dashes. A null or empty name drops out together with its space, and a null
// message counts as empty. Each line feed turns into a space, which keeps a record on one line:
// "one\ntwo\n" becomes "one two ". The milliseconds are not written.
TEST(LogSinkFormatTest, LogLine)
{
    const struct
    {
        LogLevel level;
        const char* name;
        const char* message;
        const char* line;
    } cases[] = {
        {LogLevel::WARN, "Store.Item(12)", "Saved", "2021/03/04-05:06:07 [WARN ] Store.Item(12) Saved"},
        {LogLevel::TRACE, "N", "m", "2021/03/04-05:06:07 [TRACE] N m"},
        {LogLevel::DEBUG, "N", "m", "2021/03/04-05:06:07 [DEBUG] N m"},
        {LogLevel::INFO, "N", "m", "2021/03/04-05:06:07 [INFO ] N m"},
        {LogLevel::ERROR, "N", "m", "2021/03/04-05:06:07 [ERROR] N m"},
        {LogLevel::FATAL, "N", "m", "2021/03/04-05:06:07 [FATAL] N m"},
        {static_cast<LogLevel>(9), "N", "m", "2021/03/04-05:06:07 [-----] N m"},
        {LogLevel::INFO, "", "no name", "2021/03/04-05:06:07 [INFO ] no name"},
        {LogLevel::INFO, nullptr, nullptr, "2021/03/04-05:06:07 [INFO ] "},
        {LogLevel::INFO, "N", "one\ntwo\n", "2021/03/04-05:06:07 [INFO ] N one two "},
    };
    // Starts with old text because Format has to replace the string's content, not append to it;
    // the rows then reuse the same string.
    std::string line = "left over";
    for (const auto& c : cases)
    {
        LogSink::Format(line, c.level, kTime, c.name, c.message);
        EXPECT_EQ(line, c.line);
    }
    // The CSV form does not pad the level and puts a space between date and time. Name and message
    // share the last column, so "Store" and "a\nb" end up as "Store a b".
    LogSink::FormatCSV(line, LogLevel::WARN, kTime, "Store", "a\nb");
    EXPECT_EQ(line, "2021/03/04 05:06:07,WARN,Store a b");
    LogSink::FormatCSV(line, static_cast<LogLevel>(7), kTime, "", "m");
    EXPECT_EQ(line, "2021/03/04 05:06:07,-----,m");
}

TEST(LogSinkTest, EverySinkRefusesLevelsAboveFatal)
{
    const GUID* classes[] = {&appfw::logging::CLSID_ConsoleLogSink, &appfw::logging::CLSID_FileLogSink,
                             &appfw::logging::CLSID_DebugLogSink, &appfw::logging::CLSID_CallbackLogSink};
    for (const GUID* pClsid : classes)
    {
        ComPtr<ILogSink> pSink = Create<ILogSink>(*pClsid, appfw::logging::IID_ILogSink);
        ASSERT_TRUE(pSink);
        // Holds for sinks that are not set up either: the file sink has no directory and the
        // callback sink no callback here.
        EXPECT_EQ(pSink->Write(static_cast<LogLevel>(6), kTime, "N", "m"), E_INVALIDARG);
    }
    ComPtr<IFileLogSink> pNoFile;
    ComPtr<ILogSink> pConsole = Create<ILogSink>(appfw::logging::CLSID_ConsoleLogSink, appfw::logging::IID_ILogSink);
    EXPECT_EQ(pConsole.As(appfw::logging::IID_IFileLogSink, pNoFile), E_NOINTERFACE);
    ComPtr<ILogSink> pDebug = Create<ILogSink>(appfw::logging::CLSID_DebugLogSink, appfw::logging::IID_ILogSink);
    // Only the result is checked, since the test does not capture what this sink puts out.
    EXPECT_EQ(pDebug->Write(LogLevel::INFO, kTime, "N", "m"), S_OK);
}

TEST(LogSinkTest, ConsoleWritesOneLinePerRecord)
{
    ComPtr<ILogSink> pSink = Create<ILogSink>(appfw::logging::CLSID_ConsoleLogSink, appfw::logging::IID_ILogSink);
    // From here until GetCapturedStdout the process's stdout is redirected, so the sink's lines
    // can be compared as one string.
    testing::internal::CaptureStdout();
    EXPECT_EQ(pSink->Write(LogLevel::INFO, kTime, "Console", "first\nsecond"), S_OK);
    EXPECT_EQ(pSink->Write(LogLevel::ERROR, kTime, "", "third"), S_OK);
    // Pushes out whatever stdio still buffers before the capture is read.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "2021/03/04-05:06:07 [INFO ] Console first second\n2021/03/04-05:06:07 [ERROR] third\n");
}

// Keeps the latest call's arguments and counts the calls. The starting level and time differ from
// what the test sends, so a field that was not filled in shows.
struct Received
{
    int calls = 0;
    LogLevel level = LogLevel::TRACE;
    DateTime time = {};
    std::string name;
    std::string message;
    void* pContext = nullptr;
};

void Receive(LogLevel level, const DateTime& time, const char* name, const char* message, void* pContext)
{
    auto* pReceived = static_cast<Received*>(pContext);
    ++pReceived->calls;
    pReceived->level = level;
    pReceived->time = time;
    pReceived->name = name;
    pReceived->message = message;
    // Kept so that the test can see the very pointer given to SetCallback come back.
    pReceived->pContext = pContext;
}

TEST(LogSinkTest, CallbackGetsTheRecordAsItCame)
{
    ComPtr<ICallbackLogSink> pSink =
        Create<ICallbackLogSink>(appfw::logging::CLSID_CallbackLogSink, appfw::logging::IID_ICallbackLogSink);
    // With no callback set the record is still accepted and simply goes nowhere.
    EXPECT_EQ(pSink->Write(LogLevel::INFO, kTime, "N", "without callback"), S_OK);

    Received received;
    EXPECT_EQ(pSink->SetCallback(&Receive, &received), S_OK);
    EXPECT_EQ(pSink->Write(LogLevel::ERROR, kTime, "Store.Item(1)", "line\nfeed"), S_OK);
    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.level, LogLevel::ERROR);
    EXPECT_EQ(received.time.millisecond, 250);
    EXPECT_EQ(received.time.year, 2021);
    EXPECT_EQ(received.name, "Store.Item(1)");
    EXPECT_EQ(received.message, "line\nfeed") << "the callback gets the message unformatted";
    EXPECT_EQ(received.pContext, &received);

    // A null function turns delivery off even when a context comes with it; the count staying at 1
    // proves it.
    EXPECT_EQ(pSink->SetCallback(nullptr, &received), S_OK);
    EXPECT_EQ(pSink->Write(LogLevel::ERROR, kTime, "N", "off"), S_OK);
    EXPECT_EQ(received.calls, 1);
}

class FileLogSinkTest : public ::testing::Test
{
protected:
    FileLogSinkTest() : m_pSink(Create<IFileLogSink>(appfw::logging::CLSID_FileLogSink, appfw::logging::IID_IFileLogSink))
    {
    }

    // Only builds a path and creates nothing, so making the output directory, nested ones like
    // "data/log" included, is left to the sink.
    QString Dir(const char* name) const { return QDir(m_dir.path()).filePath(name); }

    // Declared before m_pSink, so the sink is released before QTemporaryDir deletes the directory
    // and its contents.
    QTemporaryDir m_dir;
    ComPtr<IFileLogSink> m_pSink;
};

TEST_F(FileLogSinkTest, OneFileNamedAfterTheFirstRecord)
{
    const QString directory = Dir("data/log");
    // The UTF-8 bytes live only until the end of this statement, so the sink needs its own copy of
    // the path for the writes that follow.
    ASSERT_EQ(m_pSink->SetOutputDirectory(directory.toUtf8().constData()), S_OK);
    ASSERT_EQ(m_pSink->SetFileNamePrefix("Trellick_"), S_OK);
    // This record's time names the file: kTime gives "20210304-050607" after the prefix. The
    // records at kLater must go into the same file.
    EXPECT_EQ(m_pSink->Write(LogLevel::INFO, kTime, "App", "started"), S_OK);
    EXPECT_EQ(m_pSink->Write(LogLevel::WARN, kLater, "App", "two\nlines"), S_OK);
    // Settings no longer matter once the file is open.
    EXPECT_EQ(m_pSink->SetFileNamePrefix("Other_"), S_OK);
    EXPECT_EQ(m_pSink->Write(LogLevel::ERROR, kLater, "", "end"), S_OK);
    m_pSink.Reset();

    // The whole list is compared, so a second file named with "Other_" or 050609 would fail the
    // test.
    EXPECT_EQ(QDir(directory).entryList(QDir::Files), QStringList{"Trellick_20210304-050607.log"});
    EXPECT_EQ(ReadFile(directory + "/Trellick_20210304-050607.log"),
              "2021/03/04-05:06:07 [INFO ] App started\n"
              "2021/03/04-05:06:09 [WARN ] App two lines\n"
              "2021/03/04-05:06:09 [ERROR] end\n");
}

TEST_F(FileLogSinkTest, EachLineIsInTheFileAtOnce)
{
    const QString directory = Dir("now");
    ASSERT_EQ(m_pSink->SetOutputDirectory(directory.toUtf8().constData()), S_OK);
    // With no prefix and no extension set, the file name is the time followed by ".log".
    EXPECT_EQ(m_pSink->Write(LogLevel::INFO, kTime, "App", "before a crash"), S_OK);
    // The sink is still open: a process killed now keeps this line.
    EXPECT_EQ(ReadFile(directory + "/20210304-050607.log"), "2021/03/04-05:06:07 [INFO ] App before a crash\n");
}

TEST_F(FileLogSinkTest, SinksStartingInTheSameSecondKeepEachOthersLines)
{
    const QString directory = Dir("shared");
    ComPtr<IFileLogSink> pOther = Create<IFileLogSink>(appfw::logging::CLSID_FileLogSink, appfw::logging::IID_IFileLogSink);
    for (IFileLogSink* pSink : {m_pSink.Get(), pOther.Get()})
        ASSERT_EQ(pSink->SetOutputDirectory(directory.toUtf8().constData()), S_OK);
    EXPECT_EQ(m_pSink->Write(LogLevel::INFO, kTime, "First", "one"), S_OK);
    m_pSink.Reset();
    // Same directory and same second mean the same file name, and the first sink's line is already
    // there. This one has to append, as truncating would lose "First one".
    EXPECT_EQ(pOther->Write(LogLevel::INFO, kTime, "Second", "two"), S_OK);
    pOther.Reset();
    EXPECT_EQ(ReadFile(directory + "/20210304-050607.log"),
              "2021/03/04-05:06:07 [INFO ] First one\n"
              "2021/03/04-05:06:07 [INFO ] Second two\n");
}

TEST_F(FileLogSinkTest, Extensions)
{
    // The dot before the extension is optional, and an empty extension falls back to "log".
    const std::pair<const char*, const char*> cases[] = {{"txt", "20210304-050607.txt"},
                                                         {".txt", "20210304-050607.txt"},
                                                         {"", "20210304-050607.log"}};
    // Gives each case its own directory, e0 to e2. Two cases expect the same file name and would
    // otherwise share a file.
    int n = 0;
    for (const auto& [extension, name] : cases)
    {
        const QString directory = Dir(("e" + std::to_string(n++)).c_str());
        ComPtr<IFileLogSink> pSink = Create<IFileLogSink>(appfw::logging::CLSID_FileLogSink, appfw::logging::IID_IFileLogSink);
        ASSERT_EQ(pSink->SetOutputDirectory(directory.toUtf8().constData()), S_OK);
        ASSERT_EQ(pSink->SetFileExtension(extension), S_OK);
        EXPECT_EQ(pSink->Write(LogLevel::INFO, kTime, "N", "m"), S_OK);
        pSink.Reset();
        EXPECT_EQ(QDir(directory).entryList(QDir::Files), QStringList{name}) << extension;
    }
    // Null is refused for each setting, unlike the empty extension above.
    EXPECT_EQ(m_pSink->SetOutputDirectory(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_pSink->SetFileNamePrefix(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_pSink->SetFileExtension(nullptr), E_INVALIDARG);
}

TEST_F(FileLogSinkTest, DirectoryNameIsNeverRunAsACommand)
{
    // Quotes and command syntax in the name are taken literally.
    const QString directory = Dir("it's $(touch pwned) `touch pwned2`; touch pwned3 'x");
    ASSERT_EQ(m_pSink->SetOutputDirectory(directory.toUtf8().constData()), S_OK);
    EXPECT_EQ(m_pSink->Write(LogLevel::INFO, kTime, "N", "m"), S_OK);
    m_pSink.Reset();
    EXPECT_EQ(QDir(directory).entryList(QDir::Files), QStringList{"20210304-050607.log"});
    // A command run from the name would leave its file in the working directory, or in the
    // temporary one had that been current, so both are searched.
    for (const char* name : {"pwned", "pwned2", "pwned3"})
    {
        EXPECT_FALSE(QFile::exists(name)) << name;
        EXPECT_FALSE(QFile::exists(Dir(name))) << name;
    }
}

TEST_F(FileLogSinkTest, UnwritableDirectoryFailsUntilItCanBeCreated)
{
    // A plain file where a directory of the path should be.
    const QString blocker = Dir("blocker");
    {
        // The block closes the file before it is removed further down.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString directory = blocker + "/log";
    ASSERT_EQ(m_pSink->SetOutputDirectory(directory.toUtf8().constData()), S_OK);
    // No directory can be created below a plain file, so the write fails and its record is
    // dropped.
    EXPECT_EQ(m_pSink->Write(LogLevel::INFO, kTime, "N", "lost"), E_FAIL);

    ASSERT_TRUE(QFile::remove(blocker));
    // The sink tries again with each record until it can open its file. The name comes from the
    // first record that was written, kLater, and "lost" is not added afterwards.
    EXPECT_EQ(m_pSink->Write(LogLevel::INFO, kLater, "N", "kept"), S_OK);
    m_pSink.Reset();
    EXPECT_EQ(QDir(directory).entryList(QDir::Files), QStringList{"20210304-050609.log"});
    EXPECT_EQ(ReadFile(directory + "/20210304-050609.log"), "2021/03/04-05:06:09 [INFO ] N kept\n");
}

TEST_F(FileLogSinkTest, WithoutSettingsWritesBesideTheExecutable)
{
    const std::string executableDirectory = util::Directory::getExcutingDirectory();
    ASSERT_FALSE(executableDirectory.empty());
    // The path ends in a slash, so the names below can be appended directly.
    EXPECT_EQ(executableDirectory.back(), '/');
    // Recognises the directory by the test executable itself, so renaming that program means
    // changing this line.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(executableDirectory + "appfw_tests")));

    // A time that no other test here uses, because this file lands in the real log directory and
    // not in the temporary one.
    const DateTime unusual = {1999, 12, 31, 23, 59, 58, 0};
    const QString expected = QString::fromStdString(executableDirectory + "log/19991231-235958.log");
    // The sink appends, so a file left by an interrupted run would add its lines to the expected
    // text.
    QFile::remove(expected);
    EXPECT_EQ(m_pSink->Write(LogLevel::INFO, unusual, "N", "default"), S_OK);
    m_pSink.Reset();
    EXPECT_EQ(ReadFile(expected), "1999/12/31-23:59:58 [INFO ] N default\n");
    QFile::remove(expected);
}

} // namespace
