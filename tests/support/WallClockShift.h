#pragma once

#include <chrono>

// Sets the process's wall clock forward or back, as an administrator or a time
// service setting the system's clock would: clock_gettime answers the real-time
// clocks (and so std::chrono::system_clock) moved by the offset, while the
// monotonic clock goes on untouched. The offset lasts while the object lives.
// Link tests/support/WallClockShift.cpp into the test program.
class WallClockShift
{
public:
    explicit WallClockShift(std::chrono::seconds offset);
    ~WallClockShift();

    WallClockShift(const WallClockShift&) = delete;
    WallClockShift& operator=(const WallClockShift&) = delete;
};
