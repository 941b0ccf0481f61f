#pragma once

#include <QString>

class QSharedMemory;
class QSystemSemaphore;

// Refuses a second instance of the program per key: the first instance keeps a
// shared-memory segment of that name attached for its whole life.
class MultiStartupChecker
{
public:
    explicit MultiStartupChecker(const QString& key);
    virtual ~MultiStartupChecker();

    MultiStartupChecker(const MultiStartupChecker&) = delete;
    MultiStartupChecker& operator=(const MultiStartupChecker&) = delete;

    bool IsAlreadyRunning() const { return m_isAlreadyRunning; }

private:
    QSharedMemory* m_sharedMemory;
    QSystemSemaphore* m_semaphore;
    bool m_isAlreadyRunning;
};
