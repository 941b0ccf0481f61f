#include "net/HeldWorkerProbe.h"

#include "net/QtWorkerCallQueue.h"

namespace appfw::net {

namespace {

// A worker that answers later than this was held meanwhile.
constexpr int64_t kPromptAnswerMs = 500;

} // namespace

HeldWorkerProbe::Answer HeldWorkerProbe::Look()
{
    if (!m_pAnswerMs)
    {
        m_pAnswerMs = m_calls.Ping();
        m_sent.Restart();
        return Answer::Waiting;
    }
    const int64_t answerMs = *m_pAnswerMs;
    if (answerMs < 0)
        return Answer::Waiting;
    m_pAnswerMs.reset();
    return answerMs <= kPromptAnswerMs ? Answer::Free : Answer::Freed;
}

} // namespace appfw::net
