/*
 * Starts real child programs through IProcessOperation and checks what it reports about their
 * output, end, exit code and process id. The fixture gives each test a new object, and its helpers
 * wrap the calls that tests share: start a script, collect the output, ask for the process id. A
 * start returns while the program may still be running, so tests wait for the end before they
 * compare complete output. The last test runs this binary a second time, filtered to one test, and
 * reads the id of the program started there from its standard output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "appfw/AppFramework.h"
#include "appfw/sys/IProcessOperation.h"
#include "comptr.h"

using appfw::sys::IProcessOperation;
using Lines = std::vector<std::string>;

namespace {

class ProcessOperationTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests use m_process without
    // checking it for null.
    void SetUp() override
    {
        ASSERT_EQ(AppFramework_CreateInstance(appfw::sys::CLSID_QtProcessOperation, appfw::sys::IID_IProcessOperation,
                                              reinterpret_cast<void**>(&m_process)),
                  S_OK);
    }

    // Runs a shell script (the script is the test's own, not outside input).
    HRESULT StartScript(const char* script)
    {
        // The whole script is one argument after -c, so only the shell splits and interprets it.
        const char* arguments[] = {"-c", script};
        return m_process->StartProcess("/bin/sh", arguments, 2);
    }

    Lines Output()
    {
        // No script prints this entry, so a call that appends to the list instead of replacing its
        // contents fails the comparison.
        Lines lines{"stale"};
        EXPECT_EQ(m_process->GetProcessErrorOutPut(&lines), S_OK);
        return lines;
    }

    long long Pid()
    {
        // -1 is neither a process id nor the 0 reported when nothing runs, so a call that leaves
        // the value untouched is noticed.
        long long pid = -1;
        EXPECT_EQ(m_process->GetProcessID(&pid), S_OK);
        return pid;
    }

    ComPtr<IProcessOperation> m_process;
};

TEST_F(ProcessOperationTest, ArgumentChecks)
{
    const char* arguments[] = {"x"};
    // Null and empty programs are told apart, and both overloads must agree: null gives E_POINTER,
    // an empty name E_INVALIDARG.
    EXPECT_EQ(m_process->StartProcess(nullptr, "x"), E_POINTER);
    EXPECT_EQ(m_process->StartProcess("", "x"), E_INVALIDARG);
    EXPECT_EQ(m_process->StartProcess(nullptr, arguments, 1), E_POINTER);
    EXPECT_EQ(m_process->StartProcess("", arguments, 1), E_INVALIDARG);
    EXPECT_EQ(m_process->GetProcessID(nullptr), E_POINTER);
    EXPECT_EQ(m_process->GetProcessExitCode(nullptr), E_POINTER);
    EXPECT_EQ(m_process->GetProcessErrorOutPut(nullptr), E_POINTER);
}

TEST_F(ProcessOperationTest, BothOutputsReadLineByLineWithoutEmptyLines)
{
    // Standard output gets a, an empty line and b with a carriage return; standard error gets c.
    // The empty line is dropped, \r stays because only \n ends a line, and the lines of standard
    // output come before those of standard error.
    ASSERT_EQ(StartScript("printf 'a\\n\\nb\\r\\n'; printf 'c\\n' >&2; exit 3"), S_OK);
    ASSERT_EQ(m_process->WaitForProcessFinished(60000), S_OK);
    EXPECT_EQ(Output(), (Lines{"a", "b\r", "c"}));
    // Reading takes the lines away, so a second call gives an empty list.
    EXPECT_EQ(Output(), Lines{});
    int code = -1;
    EXPECT_EQ(m_process->GetProcessExitCode(&code), S_OK);
    EXPECT_EQ(code, 3);
}

TEST_F(ProcessOperationTest, OutputIsReadWhileTheProgramRuns)
{
    ASSERT_EQ(StartScript("echo first; sleep 30"), S_OK);
    Lines lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The first read may come before the shell has written anything, so reading repeats until a
    // line arrives or the deadline passes.
    while (lines.empty() && std::chrono::steady_clock::now() < deadline)
    {
        EXPECT_EQ(m_process->GetProcessErrorOutPut(&lines), S_OK);
        // A timeout is expected while the script sleeps, so the result is ignored; the wait also
        // paces the loop.
        m_process->WaitForProcessFinished(20);
    }
    EXPECT_EQ(lines, Lines{"first"});
    // S_OK rather than S_FALSE shows that the program was still running when its line was read.
    EXPECT_EQ(m_process->KillProcess(), S_OK);
}

TEST_F(ProcessOperationTest, OutputIsReadWithoutEverWaiting)
{
    // A caller may only poll the output, and sleep in between.
    ASSERT_EQ(StartScript("echo first; sleep 30"), S_OK);
    Lines lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (lines.empty() && std::chrono::steady_clock::now() < deadline)
    {
        EXPECT_EQ(m_process->GetProcessErrorOutPut(&lines), S_OK);
        // Unlike the wait in the test above, this sleep makes no call on the object, so reading
        // alone has to bring the output in.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(lines, Lines{"first"});
    EXPECT_EQ(m_process->KillProcess(), S_OK);
}

TEST_F(ProcessOperationTest, ArgumentsAreNotPassedThroughAShell)
{
    // A shell would merge the two spaces, end the command at the semicolon and expand $HOME, the
    // backquotes and the star.
    ASSERT_EQ(m_process->StartProcess("/bin/echo", "a  b;$HOME `x` *"), S_OK);
    ASSERT_EQ(m_process->WaitForProcessFinished(60000), S_OK);
    EXPECT_EQ(Output(), Lines{"a  b;$HOME `x` *"});

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath("count");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Prints the argument count and then the first argument, which tells a missing argument from
    // an empty one. The file is closed before it is run, because Linux refuses to execute a file
    // that is open for writing.
    file.write("#!/bin/sh\necho $# \"$1\"\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const std::string program = script.toStdString();
    // Null passes no argument and prints "0 ", where the space is echo's separator before an empty
    // $1. An empty string is one argument, and "one two" is not split at its space.
    struct Case
    {
        const char* argument;
        const char* output;
    } cases[] = {{nullptr, "0 "}, {"", "1 "}, {"one two", "1 one two"}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(m_process->StartProcess(program.c_str(), c.argument), S_OK);
        ASSERT_EQ(m_process->WaitForProcessFinished(60000), S_OK);
        EXPECT_EQ(Output(), Lines{c.output}) << (c.argument != nullptr ? c.argument : "(null)");
    }
    const char* arguments[] = {"a", "b c"};
    ASSERT_EQ(m_process->StartProcess(program.c_str(), arguments, 2), S_OK);
    ASSERT_EQ(m_process->WaitForProcessFinished(60000), S_OK);
    EXPECT_EQ(Output(), Lines{"2 a"});
    // The count decides, not the array: with 0 neither of its two entries is passed.
    ASSERT_EQ(m_process->StartProcess(program.c_str(), arguments, 0), S_OK);
    ASSERT_EQ(m_process->WaitForProcessFinished(60000), S_OK);
    EXPECT_EQ(Output(), Lines{"0 "});
}

TEST_F(ProcessOperationTest, AProgramReadingItsInputEndsAtOnce)
{
    // ffmpeg asks on its input whether to overwrite a file; it must read the
    // end of its input instead of waiting forever.
    ASSERT_EQ(StartScript("if read answer; then echo got $answer; else echo no input; fi"), S_OK);
    // At the end of input read fails and the else branch runs. With an input left open, read would
    // block until this wait timed out.
    EXPECT_EQ(m_process->WaitForProcessFinished(60000), S_OK);
    EXPECT_EQ(Output(), Lines{"no input"});
}

TEST_F(ProcessOperationTest, WaitTimesOutWhileTheProgramRuns)
{
    // Seconds of sleep: a busy machine may be slow to come back from the start.
    ASSERT_EQ(StartScript("sleep 3"), S_OK);
    // A timeout leaves the program running. The wait with -1 then lasts until the sleep ends, and
    // a wait after the end succeeds too.
    EXPECT_EQ(m_process->WaitForProcessFinished(100), AFW_E_TIMEOUT);
    EXPECT_EQ(m_process->WaitForProcessFinished(-1), S_OK);
    EXPECT_EQ(m_process->WaitForProcessFinished(100), S_OK);
}

TEST_F(ProcessOperationTest, OneProgramAtATime)
{
    ASSERT_EQ(StartScript("sleep 30"), S_OK);
    ASSERT_EQ(m_process->WaitForProcessFinished(50), AFW_E_TIMEOUT);
    const long long pid = Pid();
    EXPECT_GT(pid, 0);
    // The refusal is S_FALSE, which SUCCEEDED also accepts, so a caller has to compare with S_OK
    // to know that its program started.
    EXPECT_EQ(StartScript("exit 0"), S_FALSE);
    EXPECT_EQ(Pid(), pid);
    // Signal 0 delivers nothing and only checks that the process exists.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the first program must still run";

    EXPECT_EQ(m_process->KillProcess(), S_OK);
    // Killing returns only after the program has ended.
    EXPECT_EQ(Pid(), 0);
    EXPECT_EQ(m_process->WaitForProcessFinished(0), S_OK);
    EXPECT_EQ(m_process->KillProcess(), S_FALSE);

    // The next program can start.
    ASSERT_EQ(StartScript("echo next"), S_OK);
    ASSERT_EQ(m_process->WaitForProcessFinished(60000), S_OK);
    EXPECT_EQ(Output(), Lines{"next"});
}

TEST_F(ProcessOperationTest, AMissingProgramIsSimplyNotRunning)
{
    // The start returns S_OK even here. Afterwards the object answers as if nothing were running:
    // the wait succeeds, the id is 0 and there is nothing to kill.
    EXPECT_EQ(m_process->StartProcess("/nonexistent/program", nullptr), S_OK);
    EXPECT_EQ(m_process->WaitForProcessFinished(60000), S_OK);
    EXPECT_EQ(Pid(), 0);
    EXPECT_EQ(m_process->KillProcess(), S_FALSE);
}

TEST_F(ProcessOperationTest, DestroyingTheObjectEndsItsProgram)
{
    ASSERT_EQ(StartScript("sleep 30"), S_OK);
    ASSERT_EQ(m_process->WaitForProcessFinished(50), AFW_E_TIMEOUT);
    const long long pid = Pid();
    m_process.Reset();
    // The child is reaped by then, so the identifier no longer names a process.
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
}

// Whether pid names no running process: none at all, or one that has ended
// and waits to be reaped.
bool HasEnded(long long pid)
{
    // A reaped process has no /proc entry, so reading fails, which counts as ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    // The program name stands in parentheses and may contain some itself, so the last one is
    // searched. The state follows after a space: in "42 (sleep) Z 1" end is 9 and text[11] is 'Z'.
    const size_t end = text.rfind(')');
    return end == std::string::npos || end + 2 >= text.size() || text[end + 2] == 'Z';
}

// The half of AProgramEndsWhenTheProgramThatStartedItIsKilled that runs in a
// copy of this test binary: starts a long program, prints its process id and
// waits to be killed.
TEST(ProcessOperationChild, StartsAProgramAndWaits)
{
    if (qEnvironmentVariableIsEmpty("APPFW_PROCESS_CHILD"))
        GTEST_SKIP() << "run by ProcessOperationTest.AProgramEndsWhenTheProgramThatStartedItIsKilled";
    ComPtr<IProcessOperation> process;
    ASSERT_EQ(AppFramework_CreateInstance(appfw::sys::CLSID_QtProcessOperation, appfw::sys::IID_IProcessOperation,
                                          reinterpret_cast<void**>(&process)),
              S_OK);
    ASSERT_EQ(process->StartProcess("/bin/sleep", "600"), S_OK);
    ASSERT_EQ(process->WaitForProcessFinished(50), AFW_E_TIMEOUT);
    long long pid = 0;
    ASSERT_EQ(process->GetProcessID(&pid), S_OK);
    std::printf("program %lld\n", pid);
    // Standard output is a pipe here and therefore buffered; without the flush the parent would
    // not see the line during the sleep.
    std::fflush(stdout);
    // SIGKILL is meant to arrive during this sleep, so no destructor runs that could end the
    // program.
    std::this_thread::sleep_for(std::chrono::minutes(10));
}

TEST_F(ProcessOperationTest, AProgramEndsWhenTheProgramThatStartedItIsKilled)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("APPFW_PROCESS_CHILD", "1");
    child.setProcessEnvironment(environment);
    // The link leads to the running test binary, whatever the working directory is.
    child.start(QFileInfo("/proc/self/exe").symLinkTarget(),
                {"--gtest_filter=ProcessOperationChild.StartsAProgramAndWaits"}, QIODevice::ReadOnly);
    ASSERT_TRUE(child.waitForStarted(30000));

    long long pid = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pid == 0 && std::chrono::steady_clock::now() < deadline && child.state() == QProcess::Running)
    {
        child.waitForReadyRead(100);
        // Only whole lines are parsed, so a half-received id is not taken for a shorter number.
        // GoogleTest's own lines do not match and leave pid at 0.
        while (child.canReadLine())
            std::sscanf(child.readLine().constData(), "program %lld", &pid);
    }
    ASSERT_NE(pid, 0) << "the child did not start its program";
    // The program has to be alive before the kill, or its end afterwards would prove nothing.
    ASSERT_FALSE(HasEnded(pid));

    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(30000);
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!HasEnded(pid) && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Kept before the clean-up kill, which would otherwise hide the failure.
    const bool ended = HasEnded(pid);
    if (!ended)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    EXPECT_TRUE(ended) << "the program outlived the program that started it";
}

} // namespace
