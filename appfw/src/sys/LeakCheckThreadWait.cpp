// Only in a build with AddressSanitizer, whose leak check runs at the
// process's exit. Qt's threads are detached: one that Qt has finished waiting
// for (the X connection's event reader, ended as the application object goes)
// may still be ending then, and the leak check faults on a thread half gone
// ("Tracer caught signal 11"). Handlers of atexit run in reverse order, so
// this one, registered after the sanitizer's, lets the other threads end
// first: a second at most, since a thread left behind on purpose never does.
#if defined(__SANITIZE_ADDRESS__)

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int OtherThreads()
{
    DIR* pDir = ::opendir("/proc/self/task");
    if (pDir == nullptr)
        return 0;
    int count = -1;   // this one
    while (const dirent* pEntry = ::readdir(pDir))
    {
        if (pEntry->d_name[0] != '.')
            ++count;
    }
    ::closedir(pDir);
    return count;
}

void WaitForOtherThreads()
{
    for (int i = 0; i < 100 && OtherThreads() > 0; ++i)
        ::usleep(10000);
}

[[maybe_unused]] const int kRegistered = std::atexit(WaitForOtherThreads);

} // namespace

#endif
