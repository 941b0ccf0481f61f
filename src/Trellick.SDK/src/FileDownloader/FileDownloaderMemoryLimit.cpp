/*
 * Decides when a download has to pause for lack of memory and when it may go on. IsUpperLimit
 * records which threshold pair was crossed; IsLowerLimit then tests only the recorded pairs and
 * forgets them once all are clear. Both work on a copy of the limits, so the setters may run at
 * the same time, and no mutex is held while memory is measured or a line is logged.
 */
#include "FileDownloader/FileDownloaderMemoryLimit.h"

#include "FileDownloader/FileDownloaderLog.h"
#include "util/PhysicalMemory.h"

namespace Trellick::SDK {

// The logger is kept by reference and must outlive this object.
FileDownloaderMemoryLimit::FileDownloaderMemoryLimit(appfw::logging::LoggerHelper& log, FreeMemoryProbe probe)
    : m_log(log), m_probe(probe ? std::move(probe) : FreeMemoryProbe(&MeasureFreeMemory))
{
}

long long FileDownloaderMemoryLimit::MeasureFreeMemory()
{
    const uint64_t total = util::PhysicalMemory::getTotalSize();
    if (total == 0)
        return -1;
    // The subtraction is signed, so a used size above the total gives a negative number, which the
    // tests treat as a failed measurement.
    return static_cast<long long>(total) - static_cast<long long>(util::PhysicalMemory::getUsedSize());
}

void FileDownloaderMemoryLimit::SetQueueLimit(int upperMB, int lowerMB)
{
    // Free memory falls towards the limit, so the resume value must not be below the suspend
    // value. With 200 and 300 a download pauses at 199 MB free and resumes at 301; the gap
    // prevents rapid switching. An invalid pair is stored as zeros, which turns it off.
    const bool valid = upperMB >= 1 && upperMB <= lowerMB;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_limits.queueUpper = valid ? upperMB : 0;
    m_limits.queueLower = valid ? lowerMB : 0;
}

void FileDownloaderMemoryLimit::SetAppMemoryLimit(int upperMB, int lowerMB)
{
    // Used memory rises towards the limit, so the order is reversed: with 500 and 400 a download
    // pauses at 501 MB and resumes at 399. A lower value of 0 passes here, but AppSet still treats
    // the pair as off.
    const bool valid = upperMB >= 1 && upperMB >= lowerMB;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_limits.appUpper = valid ? upperMB : 0;
    m_limits.appLower = valid ? lowerMB : 0;
}

void FileDownloaderMemoryLimit::SetUsedAppMemory(int usedMB)
{
    std::lock_guard<std::mutex> lock(m_appMemoryMutex);
    m_usedAppMemory = usedMB;
}

FileDownloaderMemoryLimit::Limits FileDownloaderMemoryLimit::GetLimits()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_limits;
}

int FileDownloaderMemoryLimit::GetUsedAppMemory()
{
    std::lock_guard<std::mutex> lock(m_appMemoryMutex);
    return m_usedAppMemory;
}

bool FileDownloaderMemoryLimit::IsUpperLimit(const std::string& fileName)
{
    const Limits limits = GetLimits();
    if (!limits.QueueSet() && !limits.AppSet())
        return false;

    // A failed measurement (negative) never suspends.
    const long long freeMB = m_probe();
    const bool queueCrossed = limits.QueueSet() && freeMB >= 0 && freeMB < limits.queueUpper;
    int usedMB = 0;
    bool appCrossed = false;
    if (limits.AppSet())
    {
        usedMB = GetUsedAppMemory();
        appCrossed = usedMB > limits.appUpper;
    }
    {
        // The flags are only added to, so a pair crossed earlier stays recorded when a later test
        // finds just the other one crossed.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queueCrossed = m_queueCrossed || queueCrossed;
        m_appCrossed = m_appCrossed || appCrossed;
    }

    if (queueCrossed)
        FILEDOWNLOADER_LOG_INFO(m_log, "Upper Limit Queue : FreeSize=%lld MB, LimitSize=%d MB, FileName=%s", freeMB,
                 limits.queueUpper, fileName.c_str());
    if (appCrossed)
        FILEDOWNLOADER_LOG_INFO(m_log, "Upper Limit AppMem : UsedSize=%d MB, LimitSize=%d MB, FileName=%s", usedMB,
                 limits.appUpper, fileName.c_str());
    return queueCrossed || appCrossed;
}

bool FileDownloaderMemoryLimit::IsLowerLimit(const std::string& fileName)
{
    const Limits limits = GetLimits();
    bool queueCrossed, appCrossed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        queueCrossed = m_queueCrossed;
        appCrossed = m_appCrossed;
    }
    // With no crossing recorded there is nothing to resume from, so the answer is false even when
    // memory is plentiful.
    if (!queueCrossed && !appCrossed)
        return false;

    // A pair switched off while the download was suspended no longer holds it.
    const bool checkQueue = queueCrossed && limits.QueueSet();
    const bool checkApp = appCrossed && limits.AppSet();
    const long long freeMB = checkQueue ? m_probe() : -1;
    const int usedMB = checkApp ? GetUsedAppMemory() : 0;
    // A failed measurement (negative) counts as above every threshold.
    const bool queueClear = !checkQueue || freeMB < 0 || freeMB > limits.queueLower;
    const bool appClear = !checkApp || usedMB < limits.appLower;
    // One pair still over its limit keeps both flags, so the next call tests both again. If both
    // pairs were switched off meanwhile, both count as clear and the download resumes.
    if (!queueClear || !appClear)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queueCrossed = false;
        m_appCrossed = false;
    }

    if (checkQueue)
        FILEDOWNLOADER_LOG_INFO(m_log, "Lower Limit Queue : FreeSize=%lld MB, LimitSize=%d MB, FileName=%s", freeMB,
                 limits.queueLower, fileName.c_str());
    if (checkApp)
        FILEDOWNLOADER_LOG_INFO(m_log, "Lower Limit AppMem : UsedSize=%d MB, LimitSize=%d MB, FileName=%s", usedMB,
                 limits.appLower, fileName.c_str());
    return true;
}

} // namespace Trellick::SDK
