/*
 * Counts left workers in one process-wide atomic that Take raises, without a lock, only while it
 * is below the bound.
 */
#include "net/LeftWorkerLimit.h"

#include <atomic>

namespace appfw::net {

namespace {

std::atomic<int> g_count{0};

} // namespace

bool LeftWorkerLimit::Take()
{
    int count = g_count.load();
    while (count < kMaxLeftWorkers)
    {
        // A failed exchange reloads count, so the bound is tested again.
        if (g_count.compare_exchange_weak(count, count + 1))
            return true;
    }
    return false;
}

void LeftWorkerLimit::Give()
{
    --g_count;
}

int LeftWorkerLimit::Count()
{
    return g_count.load();
}

} // namespace appfw::net
