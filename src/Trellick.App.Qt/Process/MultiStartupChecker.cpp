#include "Process/MultiStartupChecker.h"

#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QThread>

namespace {

// An instance that has just ended (a crash, a kill) can keep its attachment a
// moment after its end: the system lets go of its memory a little later. A
// segment still attached is looked at again for this long before the program
// counts as running.
constexpr int kAttachedLooks = 20;
constexpr unsigned long kLookPauseMs = 100;

// Removes a segment that an instance which ended without detaching left
// behind: detaching the last attachment frees it.
void RemoveStale(const QString& segment)
{
    QSharedMemory stale(segment);
    if (stale.attach(QSharedMemory::ReadWrite))
        stale.detach();
}

} // namespace

MultiStartupChecker::MultiStartupChecker(const QString& key)
    : m_sharedMemory(nullptr),
      m_semaphore(new QSystemSemaphore(QStringLiteral("QSystemSemaphore_") + key, 1, QSystemSemaphore::Open)),
      m_isAlreadyRunning(false)
{
    const QString segment = QStringLiteral("QSharedMemory_") + key;
    m_semaphore->acquire();
    m_sharedMemory = new QSharedMemory(segment);
    for (int look = 1;; ++look)
    {
        RemoveStale(segment);
        if (!m_sharedMemory->attach(QSharedMemory::ReadWrite))
        {
            m_sharedMemory->create(1, QSharedMemory::ReadWrite);
            break;
        }
        if (look == kAttachedLooks)
        {
            m_isAlreadyRunning = true;
            break;
        }
        m_sharedMemory->detach();
        QThread::msleep(kLookPauseMs);
    }
    m_semaphore->release();
}

MultiStartupChecker::~MultiStartupChecker()
{
    delete m_sharedMemory;
    delete m_semaphore;
}
