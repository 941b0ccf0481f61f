/*
 * Reports the machine's total and used memory and this process's own share, in megabytes of 1024 *
 * 1024 bytes. On Apple systems the figures come from the printed output of sysctl, vm_stat and
 * top, elsewhere from files under /proc. Each getter fetches the text and leaves the reading to a
 * parse function that works on strings alone. A getter that cannot obtain its figure returns 0, so
 * 0 can also mean unknown.
 */
#include "util/PhysicalMemory.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#if defined(__APPLE__)
#include <cstdio>
#include <unistd.h>
#endif

#include "util/String.h"

namespace util {

namespace {

constexpr uint64_t kBytesPerMB = 1024 * 1024;

// Blanks, tabs, carriage returns and line feeds, and with the period.
const char kBlanks[] = " \t\r\n.";
// Passed as the count to String::trim, which takes that many characters of kBlanks: 4 leaves the
// period out, 5 includes it.
constexpr int kBlankCount = 4;
constexpr int kBlankAndPeriodCount = 5;

// Reads the leading digits and ignores what follows; text without digits gives 0.
uint64_t ParseUnsigned(const std::string& text)
{
    return static_cast<uint64_t>(std::strtoull(text.c_str(), nullptr, 10));
}

#if defined(__APPLE__)
// Everything a fixed command prints on its standard output, up to the end or a
// byte of value 1; empty when the command cannot be started.
std::string RunCommand(const char* command)
{
    FILE* pPipe = ::popen(command, "r");
    if (pPipe == nullptr)
        return std::string();
    std::string output;
    // An int, because EOF must stay distinct from a byte of 0xFF.
    int c;
    while ((c = std::fgetc(pPipe)) != EOF && c != 1)
        output += static_cast<char>(c);
    ::pclose(pPipe);
    return output;
}
#else
std::string ReadFile(const char* path)
{
    std::ifstream file(path);
    // To the parser, a file that cannot be opened looks like one without the key, which it answers
    // with -1.
    if (!file)
        return std::string();
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
#endif

} // namespace

#if defined(__APPLE__)

uint64_t PhysicalMemory::getTotalSize()
{
    return parseTotalSize(RunCommand("sysctl hw.memsize"));
}

uint64_t PhysicalMemory::getUsedSize()
{
    return parseUsedSize(RunCommand("vm_stat"));
}

int64_t PhysicalMemory::getAppMemorySize()
{
    const long long pid = static_cast<long long>(::getpid());
    return parseAppMemorySize(RunCommand(("top -l 1 -s 0 -pid " + std::to_string(pid)).c_str()), pid);
}

#else

uint64_t PhysicalMemory::getTotalSize()
{
    const long long totalKB = parseProcKilobytes(ReadFile("/proc/meminfo"), "MemTotal");
    // Rounds down: 16303428 kB gives 15921.
    return totalKB > 0 ? static_cast<uint64_t>(totalKB) / 1024 : 0;
}

uint64_t PhysicalMemory::getUsedSize()
{
    // Read once, so that total and available come from the same snapshot.
    const std::string meminfo = ReadFile("/proc/meminfo");
    const long long totalKB = parseProcKilobytes(meminfo, "MemTotal");
    const long long availableKB = parseProcKilobytes(meminfo, "MemAvailable");
    // An available figure of 0 is valid; -1 means that the line is absent or has no usable number.
    if (totalKB <= 0 || availableKB < 0 || availableKB > totalKB)
        return 0;
    return static_cast<uint64_t>(totalKB - availableKB) / 1024;
}

int64_t PhysicalMemory::getAppMemorySize()
{
    const long long residentKB = parseProcKilobytes(ReadFile("/proc/self/status"), "VmRSS");
    // Rounded to the nearest megabyte, unlike the two figures above: 1536 kB gives 2, not 1.
    return residentKB > 0 ? static_cast<int64_t>(getMBSize(std::to_string(residentKB) + "K")) : 0;
}

#endif

uint64_t PhysicalMemory::parseTotalSize(const std::string& sysctlOutput)
{
    // trim deletes blanks everywhere, so "hw.memsize: 17179869184" becomes
    // "hw.memsize:17179869184"; the second piece divided by 1048576 gives 16384.
    const std::vector<std::string> pieces = String::split(String::trim(sysctlOutput, kBlanks, kBlankCount), ":");
    if (pieces.size() != 2)
        return 0;
    return static_cast<uint64_t>(std::strtoll(pieces[1].c_str(), nullptr, 10)) / kBytesPerMB;
}

// Adds up the pages in use, takes off the file-backed and purgeable ones, and turns the rest into
// megabytes. With 1000000 pages in use, 360000 to take off and 16384-byte pages, 640000 * 16384 /
// 1048576 gives 10000. A counter missing from the output stays 0.
uint64_t PhysicalMemory::parseUsedSize(const std::string& vmStatOutput)
{
    // Stands when the output has no heading line to name the page size.
    uint64_t pageSize = 4096;
    uint64_t wired = 0, active = 0, inactive = 0, speculative = 0, compressor = 0, fileBacked = 0, purgeable = 0;
    const struct
    {
        const char* key;
        uint64_t* pCounter;
    } counters[] = {
        {"Pages wired down", &wired},
        {"Pages active", &active},
        {"Pages inactive", &inactive},
        {"Pages speculative", &speculative},
        {"Pages occupied by compressor", &compressor},
        {"File-backed pages", &fileBacked},
        {"Pages purgeable", &purgeable},
    };

    for (const std::string& line : String::split(vmStatOutput, "\n"))
    {
        const std::vector<std::string> pieces = String::split(line, ":");
        if (pieces.size() != 2)
            continue;
        const std::string& key = pieces[0];
        if (key == "Mach Virtual Memory Statistics")
        {
            // In " (page size of 16384 bytes)" the piece before the one containing "bytes" is
            // 16384.
            pageSize = ParseUnsigned(getValueStr(pieces[1], " ", "bytes"));
            continue;
        }
        for (const auto& counter : counters)
        {
            // The key must match in full; lines with other counters are passed over.
            if (key == counter.key)
                *counter.pCounter = ParseUnsigned(String::trim(pieces[1], kBlanks, kBlankAndPeriodCount));
        }
    }

    const uint64_t inUse = wired + active + inactive + speculative + compressor;
    const uint64_t reclaimable = fileBacked + purgeable;
    // Counters from one snapshot that do not add up read as nothing in use
    // rather than as a wrapped-around figure.
    if (reclaimable > inUse)
        return 0;
    return (inUse - reclaimable) * pageSize / kBytesPerMB;
}

// Finds the PID and MEM columns by name in top's heading, then reads the row whose PID cell equals
// pid. Lines up to and including the heading serve just for that search; a process without a row
// gives 0.
int64_t PhysicalMemory::parseAppMemorySize(const std::string& topOutput, long long pid)
{
    const std::string pidText = std::to_string(pid);
    size_t pidColumn = 0, memColumn = 0;
    bool hasPid = false, hasMem = false;
    for (const std::string& line : String::split(topOutput, "\n"))
    {
        const std::vector<std::string> columns = String::split(line, " ");
        if (!hasPid || !hasMem)
        {
            for (size_t i = 0; i < columns.size(); ++i)
            {
                const std::string name = String::trim(columns[i], kBlanks, kBlankAndPeriodCount);
                if (name == "PID")
                {
                    pidColumn = i;
                    hasPid = true;
                }
                else if (name == "MEM")
                {
                    memColumn = i;
                    hasMem = true;
                }
            }
            continue;
        }
        // A line too short to have both cells, such as a blank one, cannot be indexed below.
        if (columns.size() <= pidColumn || columns.size() <= memColumn)
            continue;
        if (String::trim(columns[pidColumn], kBlanks, kBlankAndPeriodCount) == pidText)
            return static_cast<int32_t>(getMBSize(columns[memColumn]));
    }
    return 0;
}

// Returns the number after the colon in the first line whose whole name equals key; strtoll skips
// the blanks before it and stops at the unit. -1 stands for a missing key, no number or a negative
// one, which leaves 0 as a real value.
long long PhysicalMemory::parseProcKilobytes(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || line.compare(0, colon, key) != 0 || colon != key.size())
            continue;
        const char* pStart = line.c_str() + colon + 1;
        char* pEnd = nullptr;
        const long long value = std::strtoll(pStart, &pEnd, 10);
        return pEnd != pStart && value >= 0 ? value : -1;
    }
    return -1;
}

// Returns the piece just before the first one that contains key, or an empty string when no piece
// contains it or the first piece does.
std::string PhysicalMemory::getValueStr(const std::string& text, const std::string& delimiters, const std::string& key)
{
    const std::vector<std::string> pieces = String::split(text, delimiters);
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        if (pieces[i].find(key) != std::string::npos)
            return i > 0 ? pieces[i - 1] : std::string();
    }
    return std::string();
}

// Reads a number with an optional unit, K, M, G or T, and rounds it to the nearest megabyte; no
// unit means bytes. "2G" gives 2048, "1536K" gives 2 and "300K" gives 0. Any other unit, or text
// without a number, leaves megabytes at 0.
uint64_t PhysicalMemory::getMBSize(const std::string& text)
{
    const char* pStart = text.c_str();
    char* pEnd = nullptr;
    const double number = std::strtod(pStart, &pEnd);
    const std::string unit(pEnd);
    double megabytes = 0;
    if (unit.empty())
        megabytes = number / 1024 / 1024;
    else if (unit == "K")
        megabytes = number / 1024;
    else if (unit == "M")
        megabytes = number;
    else if (unit == "G")
        megabytes = number * 1024;
    else if (unit == "T")
        megabytes = number * 1024 * 1024;
    const double rounded = std::round(megabytes);
    // Also refuses NaN and figures beyond the 64-bit range.
    if (!(rounded > 0 && rounded < 18446744073709551616.0))
        return 0;
    return static_cast<uint64_t>(rounded);
}

} // namespace util
