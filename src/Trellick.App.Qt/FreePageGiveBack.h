#pragma once

#include <QTimer>
#include <chrono>
#include <cstddef>

// Gives the pages that the C library holds free back to the system, now and
// then, for the whole process: a pool of the C library only ever shrinks at
// its top by itself, and the feed lists of thousands of entries that several
// threads read at once leave tens of megabytes free between objects that live
// on when they go. The program alone decides this (see MemoryAllocator); no
// library of it gives memory back on its own.
//
// Every kInterval it looks how much of the process's anonymous resident memory
// the pools do not hand out (the resident memory less what the C library
// counts in use: a look through the pools' lists, under their locks) and gives
// back only once kGrowth more lie free and resident than after the last
// give-back: less is the pools' working room (a download's arrays come and
// go), which would only be faulted in again. The free bytes the pools count
// would not do: pages given back stay counted as free, and a list that takes
// them up and lets them go again between two looks leaves the count as it was
// with the pages resident again. A coarse timer, so that it wakes the program
// seldom and together with other timers.
class FreePageGiveBack
{
public:
    static constexpr std::chrono::seconds kInterval{10};
    static constexpr size_t kGrowth = 16 * 1024 * 1024;

    // Starts looking on the calling thread's event loop.
    FreePageGiveBack();

    // Whether freeBytes, now free and resident in the pools, call for a give-back.
    bool Due(size_t freeBytes);
    // What lies free and resident right after a give-back: the next one is
    // due kGrowth above it.
    void GivenBack(size_t freeBytes) { m_freeAfterLastTime = freeBytes; }

    // The process's anonymous resident memory less what the pools hand out.
    static size_t ResidentFreeBytes();

private:
    void Look();

    QTimer m_timer;
    size_t m_freeAfterLastTime = 0;
};
