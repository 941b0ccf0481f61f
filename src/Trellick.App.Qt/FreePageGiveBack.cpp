#include "FreePageGiveBack.h"

#include <malloc.h>

FreePageGiveBack::FreePageGiveBack()
{
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
    m_timer.start(kInterval);
}

bool FreePageGiveBack::Due(size_t freeBytes)
{
    // Free memory taken up again lowers the mark: what is freed anew counts.
    if (freeBytes < m_freeAfterLastTime)
        m_freeAfterLastTime = freeBytes;
    return freeBytes - m_freeAfterLastTime >= kGrowth;
}

void FreePageGiveBack::Look()
{
    if (!Due(mallinfo2().fordblks))
        return;
    // Free chunks stay in the pools' lists, their whole pages given back:
    // the free bytes counted after it are mostly given back already.
    malloc_trim(0);
    GivenBack(mallinfo2().fordblks);
}
