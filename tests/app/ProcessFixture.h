#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "WaitFor.h"

// Runs the built program from a writable copy of its directory (the program
// and the default configuration beside it) on the offscreen platform, with an
// application-data location of its own.
class ProcessFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_programDirectory = m_root.filePath("program");
        m_dataDirectory = m_programDirectory;
        ASSERT_TRUE(QDir().mkpath(m_programDirectory));
        ASSERT_TRUE(QFile::copy(TRELLICK_LITE_PATH, ProgramPath()));
        ASSERT_TRUE(QFile::copy(TRELLICK_DEFAULT_CONFIG, m_programDirectory + "/Trellick.config.json"));
        QFile::setPermissions(m_programDirectory + "/Trellick.config.json",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir().mkpath(m_root.filePath("runtime"));
        QFile::setPermissions(m_root.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        for (QProcess* pProcess : {&m_process, &m_second})
        {
            if (pProcess->state() != QProcess::NotRunning)
            {
                pProcess->kill();
                pProcess->waitForFinished(30000);
            }
        }
    }

    QString ProgramPath() const { return m_programDirectory + "/trellick-lite"; }
    QString DataPath(const QString& name) const { return m_dataDirectory + "/" + name; }

    void Launch(QProcess& process, const QStringList& extraEnvironment = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // The window's start/stop control is QML, which draws in software without a display.
        environment.insert("QT_QUICK_BACKEND", "software");
        environment.insert("XDG_DATA_HOME", m_root.filePath("xdg-data"));
        environment.insert("XDG_RUNTIME_DIR", m_root.filePath("runtime"));
        for (const QString& entry : extraEnvironment)
            environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_root.path());
        process.start(ProgramPath(), QStringList());
        ASSERT_TRUE(process.waitForStarted(30000));
    }

    // Starts the program and waits until it takes quit requests and its database exists.
    void LaunchAndWaitUntilRunning(const QStringList& extraEnvironment = {})
    {
        Launch(m_process, extraEnvironment);
        ASSERT_TRUE(WaitUntil([&] { return HandlesTerminate(m_process); }));
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(DataPath("ProxyDB.sqlite")); }))
            << m_process.readAllStandardError().toStdString();
    }

    // The process catches SIGTERM (its quit handler is in place).
    static bool HandlesTerminate(QProcess& process)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n'))
        {
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1u;
        }
        return false;
    }

    // Asks the program to quit as the system does and waits for its end.
    void Quit(QProcess& process)
    {
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(60000));
    }

    // Runs the program to its end (it is expected to end by itself).
    int RunToEnd(const QStringList& extraEnvironment = {})
    {
        Launch(m_process, extraEnvironment);
        EXPECT_TRUE(m_process.waitForFinished(60000));
        return m_process.exitCode();
    }

    // What a process that should have ended is doing: where each of its
    // threads waits, what it wrote on stderr and which log files exist.
    std::string WhyStillRunning(QProcess& process) const
    {
        std::string text = "log files: " + LogFiles().join(',').toStdString() + "\nthreads:";
        const QString task = QStringLiteral("/proc/%1/task").arg(process.processId());
        for (const QString& thread : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        {
            QFile name(task + "/" + thread + "/comm");
            QFile wait(task + "/" + thread + "/wchan");
            name.open(QIODevice::ReadOnly);
            wait.open(QIODevice::ReadOnly);
            text += " " + name.readAll().trimmed().toStdString() + "@" + wait.readAll().toStdString();
        }
        return text + "\nstderr: " + process.readAllStandardError().toStdString();
    }

    QStringList LogFiles() const { return QDir(DataPath("log")).entryList({"Trellick_*.log"}, QDir::Files); }
    std::string LogText() const
    {
        std::string text;
        for (const QString& name : LogFiles())
        {
            QFile file(DataPath("log/") + name);
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll().toStdString();
        }
        return text;
    }

    // Waits until condition holds; false when the generous deadline passes.
    static bool WaitUntil(const std::function<bool()>& condition)
    {
        return WaitFor(condition, std::chrono::seconds(60));
    }

    QTemporaryDir m_root;
    QString m_programDirectory;
    // The program's directory is writable: it is the data directory.
    QString m_dataDirectory;
    QProcess m_process;
    QProcess m_second;
};
