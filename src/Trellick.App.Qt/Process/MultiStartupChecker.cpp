#include "Process/MultiStartupChecker.h"

#include <QSharedMemory>
#include <QSystemSemaphore>

MultiStartupChecker::MultiStartupChecker(const QString& key)
    : m_sharedMemory(nullptr),
      m_semaphore(new QSystemSemaphore(QStringLiteral("QSystemSemaphore_") + key, 1, QSystemSemaphore::Open)),
      m_isAlreadyRunning(false)
{
    const QString segment = QStringLiteral("QSharedMemory_") + key;
    m_semaphore->acquire();
    {
        // Removes a segment that an instance which ended without detaching left
        // behind: detaching the last attachment frees it.
        QSharedMemory stale(segment);
        if (stale.attach(QSharedMemory::ReadWrite))
            stale.detach();
    }
    m_sharedMemory = new QSharedMemory(segment);
    if (m_sharedMemory->attach(QSharedMemory::ReadWrite))
        m_isAlreadyRunning = true;
    else
        m_sharedMemory->create(1, QSharedMemory::ReadWrite);
    m_semaphore->release();
}

MultiStartupChecker::~MultiStartupChecker()
{
    delete m_sharedMemory;
    delete m_semaphore;
}
