// Stands in for the C library's clock_gettime in the test program (and in the
// libraries it loads, which find the program's definition first).
#include "WallClockShift.h"

#include <atomic>
#include <dlfcn.h>
#include <time.h>

namespace {

std::atomic<long long> g_offsetSeconds{0};

} // namespace

WallClockShift::WallClockShift(std::chrono::seconds offset)
{
    g_offsetSeconds = offset.count();
}

WallClockShift::~WallClockShift()
{
    g_offsetSeconds = 0;
}

extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t clock, struct timespec* pTime)
{
    using ClockGetTime = int (*)(clockid_t, struct timespec*);
    static const auto next = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = next(clock, pTime);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        pTime->tv_sec += g_offsetSeconds.load();
    return result;
}
