#include "FreePageGiveBack.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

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

size_t FreePageGiveBack::ResidentFreeBytes()
{
    size_t residentKiB = 0;
    if (FILE* pStatus = std::fopen("/proc/self/status", "re"))
    {
        char line[256];
        while (std::fgets(line, sizeof(line), pStatus) != nullptr)
        {
            unsigned long kib = 0;
            if (std::strncmp(line, "RssAnon:", 8) == 0 && std::sscanf(line + 8, "%lu", &kib) == 1)
            {
                residentKiB = kib;
                break;
            }
        }
        std::fclose(pStatus);
    }
    const struct mallinfo2 pools = mallinfo2();
    const size_t inUse = pools.uordblks + pools.hblkhd;
    const size_t resident = residentKiB * 1024;
    return resident > inUse ? resident - inUse : 0;
}

void FreePageGiveBack::Look()
{
    if (!Due(ResidentFreeBytes()))
        return;
    malloc_trim(0);
    GivenBack(ResidentFreeBytes());
}
