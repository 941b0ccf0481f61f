// Preloaded into a process under test: the first rename onto a file whose
// name contains $PAUSE_ON_RENAME waits before it renames, as a save that a
// slow disk holds does. At the pause it makes the file $PAUSE_ON_RENAME_FLAG,
// holding the name of the file to be renamed; the rename goes on once that
// file has been removed, or after a minute.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> g_paused{false};

void PauseBefore(const char* from, const char* to)
{
    const char* part = std::getenv("PAUSE_ON_RENAME");
    const char* flag = std::getenv("PAUSE_ON_RENAME_FLAG");
    if (part == nullptr || part[0] == '\0' || flag == nullptr || flag[0] == '\0' || to == nullptr ||
        std::strstr(to, part) == nullptr || g_paused.exchange(true))
        return;
    if (FILE* pFile = std::fopen(flag, "w"))
    {
        std::fputs(from, pFile);
        std::fclose(pFile);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (::access(flag, F_OK) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    PauseBefore(from, to);
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

extern "C" __attribute__((visibility("default"))) int renameat(int fromDirectory, const char* from, int toDirectory,
                                                                const char* to)
{
    PauseBefore(from, to);
    using RenameAt = int (*)(int, const char*, int, const char*);
    static const auto next = reinterpret_cast<RenameAt>(dlsym(RTLD_NEXT, "renameat"));
    return next(fromDirectory, from, toDirectory, to);
}

extern "C" __attribute__((visibility("default"))) int renameat2(int fromDirectory, const char* from, int toDirectory,
                                                                 const char* to, unsigned int flags)
{
    PauseBefore(from, to);
    using RenameAt2 = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto next = reinterpret_cast<RenameAt2>(dlsym(RTLD_NEXT, "renameat2"));
    return next(fromDirectory, from, toDirectory, to, flags);
}
