/*
 * Finds the shared simulated service through the small files in its fixture directory and tells
 * whether its server still runs. The address getters first check the recorded process and throw
 * with the end of its log when it has gone; the account and data set getters just read their
 * files. Nothing is cached, so each call sees the files as they are at that moment.
 */
#include "SimulatedService.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

// As many as the fixture's stop shows.
constexpr size_t kLogLines = 20;

std::string LastLines(const std::string& path, size_t count)
{
    // A file that cannot be opened yields an empty string, just as an empty one does.
    std::ifstream file(path);
    std::deque<std::string> lines;
    std::string line;
    while (std::getline(file, line))
    {
        lines.push_back(line);
        if (lines.size() > count)
            lines.pop_front();
    }
    std::string text;
    for (const std::string& kept : lines)
        text += kept + "\n";
    return text;
}

// The process pid runs the simulator's server (not another program that took
// over the number, nor an ended one waiting for its parent).
bool RunsTheServer(const std::string& pid)
{
    // Linux separates the arguments here with NUL bytes, which std::string keeps and searches
    // past. A process that no longer exists, or has ended but is not yet reaped, gives an empty
    // text and so false.
    std::ifstream file("/proc/" + pid + "/cmdline", std::ios::binary);
    const std::string commandLine((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return commandLine.find("zephrant-sim/run") != std::string::npos;
}

} // namespace

std::string SimulatedService::Dir()
{
    const char* pDir = std::getenv("ZEPHRANT_SIM_DIR");
    if (pDir == nullptr || *pDir == '\0')
        throw std::runtime_error("ZEPHRANT_SIM_DIR is not set: run this test through ctest (fixture zephrant_sim)");
    return pDir;
}

std::string SimulatedService::Read(const char* name)
{
    const std::string path = Dir() + "/" + name;
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("the simulated service is not running: cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    std::string value = text.str();
    // Strips line ends from the end only, so a value can be joined into a URL or path as it is.
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

std::string SimulatedService::Url()
{
    // The url file can outlive the server, so the process is checked before the address is handed
    // out.
    ThrowIfGone();
    return Read("url");
}

std::string SimulatedService::User() { return Read("user"); }
std::string SimulatedService::Password() { return Read("password"); }
std::string SimulatedService::DataDir() { return Read("data"); }

std::string SimulatedService::AdminUrl()
{
    ThrowIfGone();
    return Read("admin-url");
}

std::string SimulatedService::Gone()
{
    const std::string dir = Dir();
    std::ifstream file(dir + "/pid");
    std::string pid;
    // Fails for a missing file as well as for one without a word in it.
    if (!(file >> pid))
        return "the shared simulated service is gone: no server is recorded in " + dir +
               " (the fixture did not start it, or its stop has run)";
    if (RunsTheServer(pid))
        return std::string();
    const std::string log = dir + "/server.log";
    std::string tail = LastLines(log, kLogLines);
    if (tail.empty())
        tail = "(empty)\n";
    return "the shared simulated service is gone: its process " + pid + " no longer runs. The last lines of " + log +
           ":\n" + tail;
}

void SimulatedService::ThrowIfGone()
{
    const std::string gone = Gone();
    if (!gone.empty())
        throw std::runtime_error(gone);
}

std::string SimulatedService::ETagOf(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return std::string();
    // Size and time in nanoseconds are written in hex inside the quotes that an ETag includes:
    // 4096 bytes modified one second after the epoch give "1000-3b9aca00".
    const long long nanoseconds =
        static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    char etag[64];
    std::snprintf(etag, sizeof(etag), "\"%llx-%llx\"", static_cast<unsigned long long>(status.st_size),
                  static_cast<unsigned long long>(nanoseconds));
    return etag;
}
