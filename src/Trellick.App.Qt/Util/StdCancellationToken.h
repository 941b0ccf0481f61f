#pragma once

#include <atomic>

namespace util {

// The cancellation flag a worker hands its task; only the worker writes it.
class StdCancellationToken
{
public:
    bool IsCancellationRequested() const { return m_isCancellationRequested.load(); }

private:
    friend class WorkerThread;

    std::atomic<bool> m_isCancellationRequested{false};
};

} // namespace util
