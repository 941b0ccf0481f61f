#pragma once

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>

// Calls visit(id, folder) for each thread of this process named name, with
// its /proc folder.
template <class Visit>
void ForEachThreadNamed(const std::string& name, Visit visit)
{
    DIR* dir = ::opendir("/proc/self/task");
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::string comm;
        std::getline(std::ifstream(task + "/comm"), comm);
        if (entry->d_name[0] == '.' || comm != name)
            continue;
        visit(std::string(entry->d_name), task);
    }
    ::closedir(dir);
}

// The CPU time (user and system, in clock ticks) of each thread of this
// process named name.
inline std::map<std::string, long long> ThreadTicks(const std::string& name)
{
    std::map<std::string, long long> ticks;
    ForEachThreadNamed(name, [&](const std::string& id, const std::string& task) {
        std::ifstream stat(task + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command's closing parenthesis: state is the
        // first, user and system time the 12th and 13th.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        long long user = 0;
        long long system = 0;
        for (int i = 1; i <= 13 && fields >> field; ++i)
        {
            if (i == 12)
                user = std::stoll(field);
            if (i == 13)
                system = std::stoll(field);
        }
        ticks[id] = user + system;
    });
    return ticks;
}

// The voluntary context switches (the times it went to sleep) of the threads
// of this process named name, together.
inline long long ThreadSleeps(const std::string& name)
{
    long long sleeps = 0;
    ForEachThreadNamed(name, [&](const std::string&, const std::string& task) {
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                sleeps += std::stoll(line.substr(24));
    });
    return sleeps;
}

// Whether one thread named name has spent cpu of CPU time since before was
// taken with ThreadTicks(name).
inline bool ThreadSpent(const std::map<std::string, long long>& before, const std::string& name,
                        std::chrono::milliseconds cpu)
{
    const long long wanted = cpu.count() * ::sysconf(_SC_CLK_TCK) / 1000;
    for (const auto& thread : ThreadTicks(name))
    {
        const auto start = before.find(thread.first);
        if (thread.second - (start == before.end() ? 0 : start->second) >= wanted)
            return true;
    }
    return false;
}

// Waits, up to bound, until one thread named name has spent cpu of CPU time
// since the call: a thread held in work of its own, not waiting for anything.
inline bool WaitForBusyThread(const std::string& name, std::chrono::milliseconds cpu, std::chrono::seconds bound)
{
    const auto before = ThreadTicks(name);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (ThreadSpent(before, name, cpu))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
