#include "FreePageGiveBack.h"

#include <malloc.h>

#include <fstream>
#include <iterator>
#include <string>

#include "util/PhysicalMemory.h"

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
    std::ifstream status("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    const long long residentKiB = util::PhysicalMemory::parseProcKilobytes(text, "RssAnon");
    const struct mallinfo2 pools = mallinfo2();
    const size_t inUse = pools.uordblks + pools.hblkhd;
    const size_t resident = residentKiB > 0 ? static_cast<size_t>(residentKiB) * 1024 : 0;
    return resident > inUse ? resident - inUse : 0;
}

void FreePageGiveBack::Look()
{
    if (!Due(ResidentFreeBytes()))
        return;
    malloc_trim(0);
    GivenBack(ResidentFreeBytes());
}
