#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "net/StopWatch.h"

namespace appfw::net {

class QtWorkerCallQueue;

// Tells a worker that Qt (or a callback) holds from a free one: a free worker
// runs a ping at once, a held one late or, while it is held, not at all.
class HeldWorkerProbe
{
public:
    enum class Answer
    {
        Waiting,   // no answer yet to the ping out
        Free,      // answered at once
        Freed,     // answered late: held until then
    };

    explicit HeldWorkerProbe(QtWorkerCallQueue& calls) : m_calls(calls) {}

    // Pings the worker unless a ping is out; the answer to the ping out, which
    // is then forgotten.
    Answer Look();
    // Forgets the ping out.
    void Reset() { m_pAnswerMs.reset(); }
    // How long the ping out has gone unanswered.
    int64_t WaitingMs() const { return m_pAnswerMs ? m_sent.ElapsedMilliseconds() : 0; }

private:
    QtWorkerCallQueue& m_calls;
    std::shared_ptr<std::atomic<int64_t>> m_pAnswerMs;
    util::StopWatch m_sent;
};

} // namespace appfw::net
