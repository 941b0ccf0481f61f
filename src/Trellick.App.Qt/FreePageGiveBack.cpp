#include "FreePageGiveBack.h"

#include <malloc.h>
#include <time.h>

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

namespace {

size_t Distance(size_t a, size_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

bool FreePageGiveBack::Due(size_t freeBytes, size_t inUseBytes, std::chrono::milliseconds cpuTime)
{
    // Free memory taken up again lowers the mark: what is freed anew counts.
    if (freeBytes < m_freeAfterLastTime)
        m_freeAfterLastTime = freeBytes;
    if (inUseBytes > m_mostInUse)
        m_mostInUse = inUseBytes;
    const size_t lastLook = m_inUseAtLastLook;
    m_inUseAtLastLook = inUseBytes;
    const size_t freed = freeBytes - m_freeAfterLastTime;
    if (freed >= kGrowth || m_mostInUse - inUseBytes >= kGrowth)
        return true;
    // Quiet: little processor time and what is in use as it was at the last
    // look, so that a list that only passes by at a look does not count.
    if (cpuTime >= kQuietCpu || Distance(inUseBytes, lastLook) >= kQuietChange)
        return false;
    return freed >= kQuietChange || Distance(inUseBytes, m_inUseAfterLastTime) >= kQuietChange;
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

std::chrono::milliseconds FreePageGiveBack::CpuTime()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(used.tv_sec) +
                                                                 std::chrono::nanoseconds(used.tv_nsec));
}

void FreePageGiveBack::Look()
{
    const std::chrono::milliseconds cpu = CpuTime();
    const std::chrono::milliseconds used = cpu - m_cpuAtLastLook;
    m_cpuAtLastLook = cpu;
    const size_t inUse = InUseBytes();
    if (!Due(ResidentFreeBytes(inUse), inUse, used))
        return;
    GiveBack();
    const size_t inUseAfter = InUseBytes();
    GivenBack(ResidentFreeBytes(inUseAfter), inUseAfter);
}
