#include "StallSampler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr long long kStallNs = 100'000'000;
constexpr long long kRestackNs = 200'000'000;
constexpr long long kLookNs = 10'000'000;
constexpr int kMaxFrames = 64;

std::atomic<long long> s_lastTick{0};
pid_t s_watched = 0;

// Filled by the signal handler on the watched thread.
void* s_frames[kMaxFrames];
std::atomic<int> s_depth{0};
std::atomic<bool> s_captured{false};

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void OnSample(int)
{
    const int saved = errno;
    s_depth.store(backtrace(s_frames, kMaxFrames), std::memory_order_relaxed);
    s_captured.store(true, std::memory_order_release);
    errno = saved;
}

std::string ReadFirstLine(const std::string& path)
{
    std::FILE* pFile = std::fopen(path.c_str(), "r");
    if (pFile == nullptr)
        return "-";
    char line[512] = {};
    const bool read = std::fgets(line, sizeof(line), pFile) != nullptr;
    std::fclose(pFile);
    if (!read)
        return "-";
    line[std::strcspn(line, "\n")] = '\0';
    return line;
}

std::string TaskFile(const char* name)
{
    return "/proc/self/task/" + std::to_string(s_watched) + "/" + name;
}

// The state letter of the watched thread: after the ")" that ends its name.
char State()
{
    const std::string stat = ReadFirstLine(TaskFile("stat"));
    const size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : '?';
}

// A stack asked for and not yet written: the thread takes the signal only
// when it comes back from the kernel (a sleep in state D holds it), and its
// stack then still shows who made the call.
bool s_asked = false;

void WriteFrames(std::FILE* pFile)
{
    // Frame 0 is the handler itself, frame 1 the signal's trampoline.
    const int depth = s_depth.load(std::memory_order_relaxed);
    for (int i = 2; i < depth; ++i)
    {
        Dl_info info{};
        if (dladdr(s_frames[i], &info) == 0 || info.dli_fname == nullptr)
        {
            std::fprintf(pFile, "frame - %p -\n", s_frames[i]);
            continue;
        }
        // A return address points after the call: one byte back lies inside it.
        const auto offset = reinterpret_cast<uintptr_t>(s_frames[i]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        std::fprintf(pFile, "frame %s %lx %s\n", info.dli_fname, static_cast<unsigned long>(offset),
                     info.dli_sname != nullptr ? info.dli_sname : "-");
    }
    std::fflush(pFile);
}

// Writes the stack asked for once the thread has taken the signal.
void CollectStack(std::FILE* pFile, long long gap)
{
    if (!s_asked || !s_captured.load(std::memory_order_acquire))
        return;
    s_asked = false;
    std::fprintf(pFile, "taken %.1f\n", gap / 1e6);
    WriteFrames(pFile);
}

void AskStack(std::FILE* pFile, long long now, long long gap)
{
    const char state = State();
    const std::string syscallLine = ReadFirstLine(TaskFile("syscall"));
    const std::string syscallNumber = syscallLine.substr(0, syscallLine.find(' '));
    const std::string wchan = ReadFirstLine(TaskFile("wchan"));
    std::fprintf(pFile, "stack %.3f %.1f state=%c syscall=%s wchan=%s\n", now / 1e9, gap / 1e6, state,
                 syscallNumber.c_str(), wchan.c_str());
    std::fflush(pFile);
    if (s_asked)
        return; // the signal of the stack before is still pending
    s_captured.store(false);
    if (syscall(SYS_tgkill, getpid(), s_watched, SIGRTMIN + 3) != 0)
        return;
    s_asked = true;
    const long long deadline = NowNs() + 50'000'000;
    while (!s_captured.load(std::memory_order_acquire) && NowNs() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    CollectStack(pFile, gap);
}

void Watch(std::FILE* pFile)
{
    bool stalled = false;
    long long started = 0;
    long long nextStack = 0;
    int samples = 0;
    int runnable = 0;
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::nanoseconds(kLookNs));
        const long long now = NowNs();
        const long long last = s_lastTick.load();
        const long long gap = now - last;
        CollectStack(pFile, gap);
        if (gap < kStallNs)
        {
            if (stalled && last > started)
            {
                std::fprintf(pFile, "stall %.3f %.1f samples=%d runnable=%d sleeping=%d\n", last / 1e9,
                             (last - started) / 1e6, samples, runnable, samples - runnable);
                std::fflush(pFile);
            }
            stalled = false;
            continue;
        }
        if (!stalled || last != started)
        {
            stalled = true;
            started = last;
            nextStack = kStallNs;
            samples = 0;
            runnable = 0;
        }
        ++samples;
        runnable += State() == 'R' ? 1 : 0;
        if (gap >= nextStack)
        {
            AskStack(pFile, now, gap);
            nextStack += kRestackNs;
        }
    }
}

} // namespace

void StallSampler::Start(std::FILE* pFile)
{
    s_watched = static_cast<pid_t>(syscall(SYS_gettid));
    // The unwinder is loaded now, not first in the handler.
    void* frames[2];
    backtrace(frames, 2);
    struct sigaction action = {};
    action.sa_handler = OnSample;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGRTMIN + 3, &action, nullptr);
    Tick();
    std::thread(Watch, pFile).detach();
}

void StallSampler::Tick()
{
    s_lastTick.store(NowNs());
}
