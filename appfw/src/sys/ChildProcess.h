#pragma once

#include <sys/types.h>

#include <QProcess>

namespace appfw::sys {

// A Qt process whose program cannot outlive this one: the program gets
// SIGKILL when the thread that started it ends, and so whenever this
// program ends, also when it is killed without a chance to clean up.
class ChildProcess : public QProcess
{
public:
    ChildProcess();

protected:
    // Runs in the new process, between fork and exec.
    void setupChildProcess() override;

private:
    const pid_t m_parent;
};

} // namespace appfw::sys
