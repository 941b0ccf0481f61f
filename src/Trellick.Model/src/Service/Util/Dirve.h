#pragma once

namespace util {

// Free space and writability of drives.
class Dirve
{
public:
    // What a folder does with a new file.
    enum class FolderState
    {
        Writable,    // takes it
        Missing,     // is not there (or is no folder)
        NotWritable, // refuses it: a read-only drive or folder, no access
        Full,        // its drive has no room
    };

    // Free bytes of the volume that holds the directory of path (path without
    // its last name); 0 when that directory cannot be examined.
    static long long getEnableSize(const char* path);

    // Tries a new, empty file in directory and removes it again.
    static FolderState getFolderState(const char* directory);
};

} // namespace util
