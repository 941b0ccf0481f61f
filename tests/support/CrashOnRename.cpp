// Preloaded into a process under test: the first rename of a file whose name
// contains $CRASH_ON_RENAME aborts the process, as a crash in the middle of a
// save that replaces a file would.
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

bool Matches(const char* path)
{
    const char* part = std::getenv("CRASH_ON_RENAME");
    return part != nullptr && part[0] != '\0' && path != nullptr && std::strstr(path, part) != nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
    if (Matches(to))
        std::abort();
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

extern "C" __attribute__((visibility("default"))) int renameat(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    if (Matches(to))
        std::abort();
    using RenameAt = int (*)(int, const char*, int, const char*);
    static const auto next = reinterpret_cast<RenameAt>(dlsym(RTLD_NEXT, "renameat"));
    return next(fromDirectory, from, toDirectory, to);
}

extern "C" __attribute__((visibility("default"))) int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned int flags)
{
    if (Matches(to))
        std::abort();
    using RenameAt2 = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto next = reinterpret_cast<RenameAt2>(dlsym(RTLD_NEXT, "renameat2"));
    return next(fromDirectory, from, toDirectory, to, flags);
}
