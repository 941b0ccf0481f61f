#pragma once

#include <string>
#include <vector>

namespace Trellick {

// Decides whether a directory taken from the settings may be removed with all
// its content.
class DataRemovalGuard
{
public:
    // false, with the reason, for an empty or relative path, the filesystem
    // root, the home directory, and a path that is or contains one of the kept
    // directories. Symbolic links are resolved before comparing.
    static bool IsRemovable(const std::string& path, const std::vector<std::string>& keptDirectories,
                            std::string& reason);
    // The directory of the executable.
    static std::string ApplicationDirectory();
};

} // namespace Trellick
