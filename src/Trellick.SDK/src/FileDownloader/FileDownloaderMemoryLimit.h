#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "appfw/logging/LoggerHelper.h"

namespace Trellick::SDK {

// The two memory threshold pairs of a file download and the tests that suspend
// and resume it (sizes in MB):
// - the queue pair watches the machine's free memory: suspend below the upper
//   threshold, resume above the lower one;
// - the application pair watches the memory the caller reports for the
//   application: suspend above the upper threshold, resume below the lower one.
// A pair takes part only when both of its values are at least 1.
class FileDownloaderMemoryLimit
{
public:
    // Free physical memory in MB; negative when it could not be measured.
    using FreeMemoryProbe = std::function<long long()>;

    // Logs through log; probe null measures the machine's memory.
    FileDownloaderMemoryLimit(appfw::logging::LoggerHelper& log, FreeMemoryProbe probe);

    void SetQueueLimit(int upperMB, int lowerMB);
    void SetAppMemoryLimit(int upperMB, int lowerMB);
    void SetUsedAppMemory(int usedMB);

    // Suspend test: true when a threshold is crossed in this run.
    bool IsUpperLimit(const std::string& fileName);
    // Resume test: true when every threshold crossed before is clear again.
    bool IsLowerLimit(const std::string& fileName);

    // Total minus used physical memory; -1 when the total cannot be read.
    static long long MeasureFreeMemory();

private:
    struct Limits
    {
        int queueUpper = 0;
        int queueLower = 0;
        int appUpper = 0;
        int appLower = 0;
        bool QueueSet() const { return queueUpper >= 1 && queueLower >= 1; }
        bool AppSet() const { return appUpper >= 1 && appLower >= 1; }
    };

    Limits GetLimits();
    int GetUsedAppMemory();

    appfw::logging::LoggerHelper& m_log;
    FreeMemoryProbe m_probe;
    std::mutex m_mutex;            // guards m_limits and both crossed flags
    Limits m_limits;
    bool m_queueCrossed = false;
    bool m_appCrossed = false;
    std::mutex m_appMemoryMutex;   // guards m_usedAppMemory
    int m_usedAppMemory = 0;
};

} // namespace Trellick::SDK
