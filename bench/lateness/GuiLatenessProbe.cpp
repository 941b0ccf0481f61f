// How late the GUI thread of a Qt program takes a 10 ms timer: a library
// preloaded into the program (LD_PRELOAD), not linked into it.
//
//   LD_PRELOAD=build/bench/libgui-lateness-probe.so TRELLICK_LATENESS_FILE=late.txt trellick-lite
//
// Once the application object exists, a 10 ms timer runs on its thread; every
// tick that comes 20 ms late or more is written to the file as a line
// "<CLOCK_MONOTONIC seconds> <milliseconds late> <milliseconds on a CPU>",
// flushed at once, so that a stall can be set beside what a driver of the
// program did at the time (Python's time.monotonic() reads the same clock).
// The last figure is the processor time that the thread used since the tick
// before: the thread's own work, where the rest of the stall is time in which
// it waited or other threads had the processors. A line "max <milliseconds>"
// follows every tick that sets a new longest lateness.
//
// With TRELLICK_STALL_FILE set as well, a watchdog writes there what the
// thread does while a tick is 100 ms late or more (StallSampler.h): whether
// it waits for a processor or sleeps in the kernel, in which system call, and
// its stack.

#include <time.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "StallSampler.h"

namespace {

constexpr int kIntervalMs = 10;
constexpr double kReportedMs = 20.0;

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void StartProbe()
{
    const QByteArray path = qgetenv("TRELLICK_LATENESS_FILE");
    if (path.isEmpty())
        return;
    std::FILE* pFile = std::fopen(path.constData(), "w");
    if (pFile == nullptr)
        return;
    const QByteArray stallPath = qgetenv("TRELLICK_STALL_FILE");
    std::FILE* pStalls = stallPath.isEmpty() ? nullptr : std::fopen(stallPath.constData(), "w");
    if (pStalls != nullptr)
        StallSampler::Start(pStalls);
    auto* pTimer = new QTimer(QCoreApplication::instance());
    pTimer->setTimerType(Qt::PreciseTimer);
    pTimer->setInterval(kIntervalMs);
    double last = Seconds(CLOCK_MONOTONIC);
    double lastCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
    double longest = 0.0;
    QObject::connect(pTimer, &QTimer::timeout, [pFile, last, lastCpu, longest]() mutable {
        StallSampler::Tick();
        const double now = Seconds(CLOCK_MONOTONIC);
        const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double late = (now - last) * 1000.0 - kIntervalMs;
        const double worked = (cpu - lastCpu) * 1000.0;
        last = now;
        lastCpu = cpu;
        if (late < kReportedMs)
            return;
        std::fprintf(pFile, "%.3f %.1f %.1f\n", now, late, worked);
        if (late > longest)
        {
            longest = late;
            std::fprintf(pFile, "max %.1f\n", late);
        }
        std::fflush(pFile);
    });
    pTimer->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
