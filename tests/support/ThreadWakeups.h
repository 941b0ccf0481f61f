#pragma once

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "WaitFor.h"

// How often the threads of this process with a given name (as the system
// keeps it, at most 15 characters) went to sleep and were woken again: their
// voluntary context switches, read from /proc. A busy machine can only make
// a sleeping thread wake less often, never more.
class ThreadWakeups
{
public:
    // The summed count of the named threads, and how many there are.
    static long long Count(const std::string& name, int* pThreads = nullptr)
    {
        long long count = 0;
        int threads = 0;
        DIR* pDir = opendir("/proc/self/task");
        if (pDir == nullptr)
            return -1;
        while (dirent* pEntry = readdir(pDir))
        {
            const std::string task = std::string("/proc/self/task/") + pEntry->d_name;
            if (pEntry->d_name[0] == '.' || ReadName(task) != name)
                continue;
            ++threads;
            count += ReadVoluntarySwitches(task);
        }
        closedir(pDir);
        if (pThreads != nullptr)
            *pThreads = threads;
        return count;
    }

    // Waits (at most 30 s) for a thread of that name, then counts its
    // wake-ups over span; -1 when no such thread came.
    static long long Over(const std::string& name, std::chrono::milliseconds span)
    {
        int threads = 0;
        if (!WaitFor([&] { return Count(name, &threads) >= 0 && threads > 0; }))
            return -1;
        const long long before = Count(name);
        std::this_thread::sleep_for(span);
        return Count(name) - before;
    }

private:
    static std::string ReadName(const std::string& task)
    {
        std::ifstream file(task + "/comm");
        std::string name;
        std::getline(file, name);
        return name;
    }

    static long long ReadVoluntarySwitches(const std::string& task)
    {
        std::ifstream file(task + "/status");
        const std::string key = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(file, line);)
        {
            if (line.compare(0, key.size(), key) == 0)
                return std::stoll(line.substr(key.size()));
        }
        return 0;
    }
};
