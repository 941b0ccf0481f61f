#pragma once

#include <malloc.h>

// How the C library's allocator is set up for the program. Called first thing
// by the program entry, and by the benchmarks that measure parts of the
// program, so that they measure them as the program runs them. These hold for
// the whole process, its libraries included: only the program sets them.
class MemoryAllocator
{
public:
    static void Configure()
    {
        // Every clip transfer runs on threads of its own; without a bound the
        // C library gives each of them a memory pool that keeps what it freed,
        // and eight parallel downloads hold twice the memory they use.
        mallopt(M_ARENA_MAX, 2);
        // A large feed page is read into buffers of many megabytes: they are
        // mapped on their own and given back when freed, instead of raising
        // the threshold so that the next ones stay in the pools after use.
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
        // Fixing that threshold also fixes the one for giving the top of a
        // pool back to the system, at 128 KB: the arrays in which Qt hands
        // over received data would leave the pool as soon as they are freed
        // and the next ones fault their pages in anew, a fault every few
        // kilobytes downloaded. A pool keeps up to 4 MB free at its top.
        mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
    }
};
