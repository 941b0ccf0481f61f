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
// the pools do not hand out (the resident memory less what the C library counts
// in use: a look through the pools' lists, under their locks) and gives back
// only once kGrowth more lie free and resident than after the last give-back:
// less is the pools' working room (a download's arrays come and go), which
// would only be faulted in again. Once the program has become quiet (it used
// less than kQuietCpu of processor time since the last look, so no download or
// list runs whose working room this would be, and what is in use moved less
// than kQuietChange since that look), kQuietChange is enough, and in use as
// well as free: what a burst of work let go is not kept until the next one,
// even where what it made took the resident free blocks and left the count of
// free memory as it was (a list that doubles its array lets the old one go and
// takes up the gaps with its new rows). Before it gives back, it has the views'
// long-lived records made anew (RecordRenewal), so that pages which hold only a
// few bytes of them can go too. The free bytes the pools count would not do:
// pages given back stay counted as free, and a list that takes them up and lets
// them go again between two looks leaves the count as it was with the pages
// resident again. A coarse timer, so that it wakes the program seldom and
// together with other timers.
class FreePageGiveBack
{
public:
    static constexpr std::chrono::seconds kInterval{10};
    static constexpr size_t kGrowth = 16 * 1024 * 1024;
    static constexpr size_t kQuietChange = 4 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kQuietCpu{500};

    // Starts looking on the calling thread's event loop.
    FreePageGiveBack();

    // Whether freeBytes, now free and resident in the pools, or inUseBytes,
    // what they hand out now, call for a give-back: kGrowth more free, or
    // kGrowth less in use than the most seen since the last one (a list of
    // many megabytes let go at a pool's top, which the pool gives back by
    // itself, leaves the records renewed while it was there among its pages);
    // where the process used less than kQuietCpu of processor time (cpuTime)
    // since the last look and what is in use moved less than kQuietChange
    // since then, kQuietChange more free, or kQuietChange more or less in use
    // than after the last one.
    bool Due(size_t freeBytes, size_t inUseBytes, std::chrono::milliseconds cpuTime);
    // What lies free and resident and what is in use right after a give-back:
    // the next one is due from there.
    void GivenBack(size_t freeBytes, size_t inUseBytes)
    {
        m_freeAfterLastTime = freeBytes;
        m_inUseAfterLastTime = inUseBytes;
        m_mostInUse = inUseBytes;
    }

    // What the pools hand out, blocks mapped on their own included.
    static size_t InUseBytes();
    // The process's anonymous resident memory less inUseBytes, what the pools
    // hand out (a look through their lists, under their locks: a caller that
    // has the figure passes it).
    static size_t ResidentFreeBytes(size_t inUseBytes = InUseBytes());
    // Gives the free pages back, the views' records renewed first.
    static void GiveBack();

private:
    // The processor time that all threads of the process have used.
    static std::chrono::milliseconds CpuTime();
    void Look();

    QTimer m_timer;
    std::chrono::milliseconds m_cpuAtLastLook = CpuTime();
    size_t m_freeAfterLastTime = 0;
    size_t m_inUseAfterLastTime = 0;
    size_t m_inUseAtLastLook = 0;
    size_t m_mostInUse = 0;
};
