#pragma once

namespace util {

// Free space of drives.
class Dirve
{
public:
    // Free bytes of the volume that holds the directory of path (path without
    // its last name); 0 when that directory cannot be examined.
    static long long getEnableSize(const char* path);
};

} // namespace util
