#pragma once

#include <atomic>
#include <thread>

// Steps each side takes.
constexpr int kRaceRounds = 5000;

// How a side reaches Qt's code that makes its accesses (TSan shows the
// caller of each function of the probe's, not the function itself):
//   Entry  its thread's entry calls Qt itself: only Qt's frames lie above
//          the thread's start
//   Call   through a function of the probe's: its caller, the thread's
//          entry, is the frame below Qt's
//   Deep   through a function of the probe's and three of Qt's event
//          deliveries: three frames of Qt's lie above the probe's
enum class RaceWay { Entry, Call, Deep };

// What the two sides of a race share. The writer makes the value on its
// thread and hands it over, the reader says when it starts and ends: the
// atomics order the value's making before the reads, and nothing between
// the two sides' steps.
template <typename Race>
struct RaceShared
{
    std::atomic<Race*> value{nullptr};
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    // Sides that ran to their end.
    std::atomic<int> ended{0};
    // Read by the readers, so that their reads are not left out.
    std::atomic<int> seen{0};
};

// Waits, yielding, until ready() holds.
template <typename Ready>
[[gnu::always_inline]] inline void AwaitRace(const Ready& ready)
{
    while (!ready())
        std::this_thread::yield();
}
