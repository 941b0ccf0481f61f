#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <string>

// Makes a folder refuse new files for as long as it lives, in a way that binds
// the user the tests run as: for root (whom permissions do not bind) a
// read-only bind mount of the folder on itself, else the immutable attribute;
// for anyone else its write permission taken away. Active() is false when
// none of them works here; Why() then says so.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::string& path) : m_path(path)
    {
        if (::geteuid() != 0)
        {
            if (::chmod(path.c_str(), 0555) == 0)
                m_how = How::Mode;
        }
        else if (Run("mount", {"--bind", Path(), Path()}))
        {
            m_how = How::Mount;
            if (!Run("mount", {"-o", "remount,bind,ro", Path()}))
                Undo();
        }
        if (m_how == How::None && ::geteuid() == 0 && Run("chattr", {"+i", Path()}))
            m_how = How::Immutable;
        if (m_how != How::None && TakesFiles())
            Undo();
    }
    ~ReadOnlyFolder() { Undo(); }

    bool Active() const { return m_how != How::None; }
    const char* Why() const
    {
        return "no read-only bind mount, immutable attribute or permission change works here";
    }

    // Makes the folder writable again.
    void Undo()
    {
        switch (m_how)
        {
        case How::Mode:
            ::chmod(m_path.c_str(), 0755);
            break;
        case How::Mount:
            Run("umount", {"-l", Path()});
            break;
        case How::Immutable:
            Run("chattr", {"-i", Path()});
            break;
        case How::None:
            break;
        }
        m_how = How::None;
    }

private:
    enum class How
    {
        None,
        Mode,
        Mount,
        Immutable,
    };

    QString Path() const { return QString::fromStdString(m_path); }

    static bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    bool TakesFiles() const
    {
        QFile probe(Path() + "/.read-only-probe");
        const bool created = probe.open(QIODevice::WriteOnly);
        if (created)
            probe.remove();
        return created;
    }

    std::string m_path;
    How m_how = How::None;
};
