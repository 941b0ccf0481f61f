/*
 * Asks the system about places on disk: how much room a volume has, through statvfs, and whether a
 * folder takes files, by making a real one. The two methods share no state.
 */
#include "Service/Util/Dirve.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "util/String.h"

namespace util {

long long Dirve::getEnableSize(const char* path)
{
    if (path == nullptr)
        return 0;
    const std::string text(path);
    std::vector<std::string> pieces = String::split(text, '/');
    if (pieces.empty())
        return 0;
    // The last piece counts as the file name: "/media/card/a.mxf" leaves "/media/card", while a
    // bare "a.mxf" leaves no directory and gives 0.
    pieces.pop_back();

    std::string directory = !text.empty() && text.front() == '/' ? "/" : "";
    for (const std::string& piece : pieces)
    {
        if (piece.empty())
            continue;
        if (!directory.empty() && directory.back() != '/')
            directory += '/';
        directory += piece;
    }
    if (directory.empty())
        return 0;

    struct statvfs info;
    if (::statvfs(directory.c_str(), &info) != 0)
        return 0;
    return static_cast<long long>(info.f_frsize) * static_cast<long long>(info.f_bfree);
}

Dirve::FolderState Dirve::getFolderState(const char* directory)
{
    struct stat status;
    if (directory == nullptr || *directory == '\0' || ::stat(directory, &status) != 0 || !S_ISDIR(status.st_mode))
        return FolderState::Missing;
    // Permissions alone do not tell: they do not bind every user, and a
    // read-only drive or an immutable folder refuses even those they allow.
    std::string probe = std::string(directory) + "/.trellick-probe-XXXXXX";
    // mkstemp replaces the X characters with a name not yet in use and creates the file itself, so
    // no existing file is touched.
    const int fd = ::mkstemp(&probe[0]);
    if (fd >= 0)
    {
        ::close(fd);
        ::unlink(probe.c_str());
        return FolderState::Writable;
    }
    // errno still belongs to mkstemp here. ENOENT can occur although stat succeeded, when the
    // folder vanishes between the two calls.
    switch (errno)
    {
    case ENOENT:
    case ENOTDIR:
        return FolderState::Missing;
    case ENOSPC:
    case EDQUOT:
        return FolderState::Full;
    default:
        return FolderState::NotWritable;
    }
}

} // namespace util
