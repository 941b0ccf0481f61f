#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>

// The benchmarks' look at their own process's memory.
class ProcessMemory
{
public:
    // Resident memory now, in KB.
    static long ResidentKB()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
        {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        }
        return 0;
    }

    // The peak of the resident memory so far, in KB.
    static long PeakResidentKB()
    {
        struct rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }
};
