#include "ShotPageGate.h"

#include <condition_variable>
#include <mutex>

namespace Trellick::SDK {

namespace {

// The pass is a flag under a standard mutex rather than a timed mutex: a
// timed mutex's timed lock is not seen by the thread sanitizer, which then
// takes every pass given back for the release of a lock nobody took.
struct Gate
{
    std::mutex mutex;
    std::condition_variable passReturned;
    bool taken = false;
};

Gate& TheGate()
{
    static Gate gate;
    return gate;
}

} // namespace

ShotPageGate::ShotPageGate() : m_held(false)
{
    Gate& gate = TheGate();
    std::unique_lock<std::mutex> lock(gate.mutex);
    if (gate.passReturned.wait_for(lock, kLongestWait, [&gate] { return !gate.taken; }))
    {
        gate.taken = true;
        m_held = true;
    }
}

ShotPageGate::~ShotPageGate()
{
    if (!m_held)
        return;
    Gate& gate = TheGate();
    {
        const std::lock_guard<std::mutex> lock(gate.mutex);
        gate.taken = false;
    }
    gate.passReturned.notify_one();
}

} // namespace Trellick::SDK
