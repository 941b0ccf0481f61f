#pragma once

#include <chrono>

namespace Trellick::Model::Service {

// What the collaborators of the download service ask of its run: whether a
// stop was requested, and waits that a stop cuts short.
class DownloadRun
{
public:
    virtual bool IsStopRequested() const = 0;
    // Sleeps up to timeout; true when a stop was requested.
    virtual bool WaitForStop(std::chrono::milliseconds timeout) = 0;
    // Sleeps up to timeout, cut short by a stop or by a request added to a
    // queue of the service since the last such wait.
    virtual void WaitForWork(std::chrono::milliseconds timeout) = 0;

protected:
    ~DownloadRun() = default;
};

} // namespace Trellick::Model::Service
