#pragma once

#include <functional>

#include <QString>

class QSharedMemory;
class QSystemSemaphore;

// Refuses a second instance of the program per key: the first instance keeps a
// shared-memory segment of that name attached for its whole life, with its
// process id in it.
class MultiStartupChecker
{
public:
    // pause runs between two looks at a segment whose holder may have just
    // ended; none given: 100 ms of sleep.
    explicit MultiStartupChecker(const QString& key, std::function<void()> pause = nullptr);
    virtual ~MultiStartupChecker();

    MultiStartupChecker(const MultiStartupChecker&) = delete;
    MultiStartupChecker& operator=(const MultiStartupChecker&) = delete;

    bool IsAlreadyRunning() const { return m_isAlreadyRunning; }

private:
    QSharedMemory* m_sharedMemory;
    QSystemSemaphore* m_semaphore;
    bool m_isAlreadyRunning;
};
