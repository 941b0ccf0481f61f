#include "FreePageGiveBack.h"

#include <malloc.h>

#include <fstream>
#include <iterator>
#include <string>

#include "RecordRenewal.h"
#include "util/PhysicalMemory.h"

FreePageGiveBack::FreePageGiveBack()
{
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
    m_timer.start(kInterval);
}

bool FreePageGiveBack::Due(size_t freeBytes, size_t inUseBytes)
{
    // Free memory taken up again lowers the mark: what is freed anew counts.
    if (freeBytes < m_freeAfterLastTime)
        m_freeAfterLastTime = freeBytes;
    if (inUseBytes > m_mostInUse)
        m_mostInUse = inUseBytes;
    return freeBytes - m_freeAfterLastTime >= kGrowth || m_mostInUse - inUseBytes >= kGrowth;
}

size_t FreePageGiveBack::InUseBytes()
{
    const struct mallinfo2 pools = mallinfo2();
    return pools.uordblks + pools.hblkhd;
}

size_t FreePageGiveBack::ResidentFreeBytes(size_t inUseBytes)
{
    std::ifstream status("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    const long long residentKiB = util::PhysicalMemory::parseProcKilobytes(text, "RssAnon");
    const size_t resident = residentKiB > 0 ? static_cast<size_t>(residentKiB) * 1024 : 0;
    return resident > inUseBytes ? resident - inUseBytes : 0;
}

// The first trim also joins the small free blocks that the pools keep apart,
// so that the renewed records are cut from whole free blocks one after the
// other; the second gives back the pages the old ones held.
void FreePageGiveBack::GiveBack()
{
    malloc_trim(0);
    RecordRenewal::RenewAll();
    malloc_trim(0);
}

void FreePageGiveBack::Look()
{
    const size_t inUse = InUseBytes();
    if (!Due(ResidentFreeBytes(inUse), inUse))
        return;
    GiveBack();
    const size_t inUseAfter = InUseBytes();
    GivenBack(ResidentFreeBytes(inUseAfter), inUseAfter);
}
