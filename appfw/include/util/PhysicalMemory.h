#pragma once

#include <cstdint>
#include <string>

namespace util {

// Memory figures of the machine and of this process in whole megabytes
// (1 MB = 1,048,576 bytes). On Linux they are read from /proc; on macOS they
// come from the output of "sysctl hw.memsize", "vm_stat" and "top", whose
// parsers are kept as pure functions so that they can be checked anywhere.
// Every function is stateless and may run on any thread.
class PhysicalMemory
{
public:
    // Installed physical memory; 0 when it cannot be read.
    static uint64_t getTotalSize();
    // Physical memory in use (total minus what is available); 0 when it cannot be read.
    static uint64_t getUsedSize();
    // Resident memory of this process; 0 when it cannot be read.
    static int64_t getAppMemorySize();

    // The output of "sysctl hw.memsize" ("hw.memsize: <bytes>") in MB; 0 for any other shape.
    static uint64_t parseTotalSize(const std::string& sysctlOutput);
    // The memory in use after the page statistics that "vm_stat" prints.
    static uint64_t parseUsedSize(const std::string& vmStatOutput);
    // The MEM column of the line of process pid in the output of "top -l 1 -s 0 -pid <pid>".
    static int64_t parseAppMemorySize(const std::string& topOutput, long long pid);
    // The value of the line "key: <n> kB" of a /proc file such as meminfo or
    // status, in kB; -1 when the line is missing or holds no number.
    static long long parseProcKilobytes(const std::string& text, const std::string& key);

    // The piece of text (split at any of delimiters, empty pieces dropped) just
    // before the first piece that contains key; empty when there is none.
    static std::string getValueStr(const std::string& text, const std::string& delimiters, const std::string& key);
    // A number with an optional unit letter (none: bytes, K, M, G, T) in MB,
    // rounded half away from zero; 0 for any other unit text.
    static uint64_t getMBSize(const std::string& text);
};

} // namespace util
