#include "sys/ChildProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace appfw::sys {

ChildProcess::ChildProcess() : m_parent(::getpid()) {}

void ChildProcess::setupChildProcess()
{
    // Only async-signal-safe calls here: the parent may have other threads.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != m_parent)
    {
        // Cannot be tied to the parent, or the parent has already gone.
        ::_exit(127);
    }
}

} // namespace appfw::sys
