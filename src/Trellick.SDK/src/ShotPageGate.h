#pragma once

#include <chrono>

namespace Trellick::SDK {

// Lets the pages of the shot feed be read one at a time within the process.
// A page of thousands of entries is tens of MB while it comes in (the
// network layer's buffer, the page's own text) and again while its entries
// are read into a list, and the readers of the shot feed (the list refresh,
// the walk of the download manager, the automatic range, the update monitor)
// often ask for the same large page at once. A reader holds the pass for the
// whole read of a page, its fetch and the reading of its entries, and lets
// the page's text go before it gives the pass back; so at most one page text
// and one page's worth of entries being read exist at a time.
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
