/*
 * Finds the running program's directory by cutting its own path after the last slash.
 */
#include "logging/Directory.h"

#include <unistd.h>

namespace util {

std::string Directory::getExcutingDirectory()
{
    char buffer[1024] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    if (readlink("/proc/self/exe", buffer, sizeof(buffer) - 1) < 0)
        return std::string();
    std::string path(buffer);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path + "/";
    // For "/opt/app/run" the last slash is at 8, so the first 9 characters, "/opt/app/", are
    // returned.
    return path.substr(0, slash + 1);
}

} // namespace util
