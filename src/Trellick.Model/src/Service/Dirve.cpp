/*
 * Rebuilds the directory part of a path and asks statvfs for the free blocks of its volume. For
 * "/data/clips/a.mp4" it examines "/data/clips".
 */
#include "Dirve.h"

#include <sys/statvfs.h>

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
    pieces.pop_back();

    // The leading slash is kept apart from the pieces, so "/a.mp4" examines "/", while a bare
    // "a.mp4" leaves nothing and answers 0.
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
    // Widened before multiplying, so that the product is computed in long long.
    return static_cast<long long>(info.f_frsize) * static_cast<long long>(info.f_bfree);
}

} // namespace util
