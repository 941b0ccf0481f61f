#pragma once

#include <chrono>

namespace Trellick::SDK {

// Lets the pages of the shot feed come in one at a time within the process.
// A page is held several times over while it comes in (the network layer's
// buffer, the reply's copy, the page's own text); a page of thousands of
// entries is tens of MB each time, and the readers of the shot feed (the
// list refresh, the walk of the download manager, the automatic range, the
// update monitor) often ask for the same large page at once. The page's
// entries are read after the pass is given back.
class ShotPageGate
{
public:
    // A wait longer than this goes on without the pass: the gate only spreads
    // the readers out, it never keeps one from its page.
    static constexpr std::chrono::seconds kLongestWait{30};

    // Waits for the pass (at most kLongestWait) and holds it until destroyed.
    ShotPageGate();
    ~ShotPageGate();
    ShotPageGate(const ShotPageGate&) = delete;
    ShotPageGate& operator=(const ShotPageGate&) = delete;

private:
    bool m_held;   // false when the wait ran out and the reader went on without the pass
};

} // namespace Trellick::SDK
