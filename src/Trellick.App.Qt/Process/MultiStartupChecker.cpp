#include "Process/MultiStartupChecker.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <QFile>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QThread>

#include <unistd.h>

namespace {

// An instance that has just ended (a crash, a kill) can keep its attachment a
// moment after its end: the system lets go of its memory a little later. A
// segment still attached whose holder is gone or ending is looked at again for
// this long before the program counts as running.
constexpr int kAttachedLooks = 20;
constexpr unsigned long kLookPauseMs = 100;

// The kernel's task flags of a process that exits or was hit by a fatal signal
// (it may still be writing its core).
constexpr unsigned long kExiting = 0x4;
constexpr unsigned long kSignaled = 0x400;

// Removes a segment that an instance which ended without detaching left
// behind: detaching the last attachment frees it.
void RemoveStale(const QString& segment)
{
    QSharedMemory stale(segment);
    if (stale.attach(QSharedMemory::ReadWrite))
        stale.detach();
}

// Whether the process runs on: it is listed, neither dead nor a zombie, and
// neither exiting nor ending by a signal.
bool RunsOn(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ppid pgrp session tty tpgid flags ...": the name may hold anything but ends at the last ')'.
    const std::string line = stat.readAll().toStdString();
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return false;
    char state = 0;
    unsigned long flags = 0;
    if (std::sscanf(line.c_str() + nameEnd + 1, " %c %*d %*d %*d %*d %*d %lu", &state, &flags) != 2)
        return false;
    return state != 'Z' && state != 'X' && state != 'x' && (flags & (kExiting | kSignaled)) == 0;
}

// Whether the attached segment's holder is an instance that runs on; one
// whose mark holds no process id (an older build's) may have just ended.
bool HolderRuns(QSharedMemory& segment)
{
    qint64 pid = 0;
    if (segment.size() < static_cast<int>(sizeof(pid)))
        return false;
    std::memcpy(&pid, segment.constData(), sizeof(pid));
    return RunsOn(pid);
}

} // namespace

MultiStartupChecker::MultiStartupChecker(const QString& key, std::function<void()> pause)
    : m_sharedMemory(nullptr),
      m_semaphore(new QSystemSemaphore(QStringLiteral("QSystemSemaphore_") + key, 1, QSystemSemaphore::Open)),
      m_isAlreadyRunning(false)
{
    if (!pause)
        pause = [] { QThread::msleep(kLookPauseMs); };
    const QString segment = QStringLiteral("QSharedMemory_") + key;
    m_semaphore->acquire();
    m_sharedMemory = new QSharedMemory(segment);
    for (int look = 1;; ++look)
    {
        RemoveStale(segment);
        if (!m_sharedMemory->attach(QSharedMemory::ReadWrite))
        {
            const qint64 pid = ::getpid();
            // Written and read under the semaphore.
            if (m_sharedMemory->create(sizeof(pid), QSharedMemory::ReadWrite))
                std::memcpy(m_sharedMemory->data(), &pid, sizeof(pid));
            break;
        }
        // A running instance refuses at once; only a holder that may have
        // just ended is given time to let go.
        if (HolderRuns(*m_sharedMemory) || look == kAttachedLooks)
        {
            m_isAlreadyRunning = true;
            break;
        }
        m_sharedMemory->detach();
        pause();
    }
    m_semaphore->release();
}

MultiStartupChecker::~MultiStartupChecker()
{
    delete m_sharedMemory;
    delete m_semaphore;
}
