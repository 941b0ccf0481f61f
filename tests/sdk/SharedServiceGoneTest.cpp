// A test that needs the shared simulated service and finds it gone fails at
// once, saying so with the end of the service's log, instead of at a request
// that waits for an answer that will never come.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "SimulatedService.h"
#include "TransferTestSupport.h"

using TransferTestSupport::SimControl;
using TransferTestSupport::TempDir;

namespace {

// Takes a plain function pointer, which static members such as Url and AdminUrl convert to. The
// text pRead returns is dropped. When nothing is thrown the result is a fixed phrase, so a
// comparison with the expected message fails readably.
std::string Thrown(std::string (*pRead)())
{
    try
    {
        pRead();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "(nothing thrown)";
}

// The shared service's files in a directory of the test's own, as the
// fixture writes them, for the length of a test.
class SharedServiceGoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data set and the account are copied before the variable is redirected below, because
        // StartServer needs the fixture's values while the test's own directory is in force.
        m_dataDir = SimulatedService::DataDir();
        m_user = SimulatedService::User();
        m_password = SimulatedService::Password();
        m_saved = std::getenv("ZEPHRANT_SIM_DIR");
        ASSERT_EQ(0, ::setenv("ZEPHRANT_SIM_DIR", m_dir.Root().c_str(), 1));
    }

    // Runs after a failed assertion in the test body too, so a server still running is ended here
    // and the variable is put back for the tests that follow in this process.
    void TearDown() override
    {
        ::setenv("ZEPHRANT_SIM_DIR", m_saved.c_str(), 1);
        if (m_server.state() != QProcess::NotRunning)
        {
            m_server.kill();
            m_server.waitForFinished(30000);
        }
    }

    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the next read. Opening it truncates, so a later case replaces an earlier case's
        // file.
        std::ofstream(m_dir.Path(name)) << text;
    }

    // A server on the fixture's data set, recorded and logging as the
    // fixture's is; its pid.
    std::string StartServer()
    {
        // Must precede start(), since QProcess applies the redirection when it launches the
        // process.
        m_server.setStandardErrorFile(QString::fromStdString(m_dir.Path("server.log")));
        // Port 0 lets the system pick a free port, so the address is known only from the line the
        // server prints.
        m_server.start(QStringLiteral(ZEPHRANT_SIM_RUN),
                       QStringList{"--data", QString::fromStdString(m_dataDir), "--port", "0", "--user",
                                   QString::fromStdString(m_user), "--password", QString::fromStdString(m_password)});
        // A loaded machine may take long to start it; the bound only ends a hang.
        EXPECT_TRUE(WaitFor(
            [&] {
                // No event loop runs here, so this call is what takes in output and state changes.
                // A server that exits early also ends the wait.
                m_server.waitForReadyRead(100);
                return m_server.canReadLine() || m_server.state() == QProcess::NotRunning;
            },
            std::chrono::minutes(5)));
        const std::string line = m_server.readLine().trimmed().toStdString();
        const std::string url = line.substr(line.find("http://"));
        Write("url", url);
        Write("admin-url", url + "_admin/");
        // Read while the process runs, as processId() gives 0 once it has ended.
        const std::string pid = std::to_string(m_server.processId());
        Write("pid", pid);
        return pid;
    }

    // Declared before m_server, so it is destroyed after it.
    TempDir m_dir;
    QProcess m_server;
    std::string m_dataDir;
    std::string m_user;
    std::string m_password;
    std::string m_saved;
};

TEST_F(SharedServiceGoneTest, RunningServerIsThereAndAnswers)
{
    StartServer();
    EXPECT_EQ("", SimulatedService::Gone());
    EXPECT_NO_THROW(SimControl());
}

TEST_F(SharedServiceGoneTest, ServerEndedByASignalIsNamedGoneWithTheSignalAndItsSenderFromItsLog)
{
    const std::string pid = StartServer();
    // Sends SIGTERM from this process, which is why the log is expected to name getpid() as the
    // sender.
    m_server.terminate();
    ASSERT_TRUE(m_server.waitForFinished(60000));

    const std::string gone = SimulatedService::Gone();
    EXPECT_NE(std::string::npos, gone.find("the shared simulated service is gone: its process " + pid +
                                           " no longer runs"))
        << gone;
    EXPECT_NE(std::string::npos, gone.find("ending on SIGTERM (15) from pid " + std::to_string(::getpid()))) << gone;
    EXPECT_EQ(gone, Thrown(&SimulatedService::Url));
    EXPECT_EQ(gone, Thrown(&SimulatedService::AdminUrl));
    try
    {
        SimControl control;
        // Records a failure without throwing, so the handler below does not swallow it.
        ADD_FAILURE() << "the admin helper did not fail";
    }
    catch (const std::exception& error)
    {
        EXPECT_EQ(gone, error.what());
    }
}

TEST_F(SharedServiceGoneTest, GoneServiceIsNamedWithTheLastTwentyLinesOfItsLog)
{
    std::string log;
    for (int i = 1; i <= 30; ++i)
        log += "log line " + std::to_string(i) + "\n";
    struct Case
    {
        const char* what;
        std::string pid;  // empty: none recorded
        std::string log;
        std::string says;
    };
    // 999999999 lies above the highest pid Linux gives out, so no process can hold it. The test's
    // own pid is a live process, so a check that the pid merely exists would not pass that case.
    const Case cases[] = {
        {"no server recorded", "", log, "the shared simulated service is gone: no server is recorded in"},
        {"an ended process", "999999999", log, "its process 999999999 no longer runs. The last lines of"},
        {"a process that is not the server", std::to_string(::getpid()), log,
         "its process " + std::to_string(::getpid()) + " no longer runs"},
        {"an empty log", "999999999", "", "server.log:\n(empty)\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one directory, so a pid left by the one before would otherwise be found
        // by a case that records none.
        std::remove(m_dir.Path("pid").c_str());
        if (!c.pid.empty())
            Write("pid", c.pid);
        Write("server.log", c.log);
        Write("url", "http://127.0.0.1:9/");
        const std::string gone = SimulatedService::Gone();
        EXPECT_NE(std::string::npos, gone.find(c.says)) << gone;
        EXPECT_EQ(gone, Thrown(&SimulatedService::Url));
        if (!c.pid.empty() && !c.log.empty())
        {
            EXPECT_NE(std::string::npos, gone.find("\nlog line 11\n")) << gone;
            EXPECT_NE(std::string::npos, gone.find("\nlog line 30\n")) << gone;
            EXPECT_EQ(std::string::npos, gone.find("log line 10\n")) << gone;
        }
    }
}

} // namespace
