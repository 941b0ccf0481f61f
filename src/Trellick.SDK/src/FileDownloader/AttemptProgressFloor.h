#pragma once

#include <chrono>

namespace Trellick::SDK {

// The least that an attempt of a resumable download must bring in each window
// of time, as curl's --speed-limit and --speed-time ask: a server that sends a
// file a byte now and then, never silent for the request's limit, would
// otherwise hold the download as long as it likes. A window begins with the
// attempt and again whenever one has brought the floor; the downloader's own
// holding back of data begins a new one, since that wait is not the server's.
class AttemptProgressFloor
{
public:
    using Clock = std::chrono::steady_clock;

    struct Limits
    {
        long long bytes;
        std::chrono::milliseconds window;
    };
    // Far below any real link's rate: 16 KiB in 30 s is about 4 kbit/s.
    static constexpr Limits kStandard{16 * 1024, std::chrono::seconds(30)};

    explicit AttemptProgressFloor(Limits limits) : m_limits(limits) {}

    const Limits& GetLimits() const { return m_limits; }
    // A window begins at now with nothing brought yet.
    void Restart(Clock::time_point now);
    // bytes arrived at now; false when a window has passed that brought less
    // than the floor.
    bool Take(long long bytes, Clock::time_point now);

private:
    Limits m_limits;
    Clock::time_point m_windowStart;
    long long m_brought = 0;
};

} // namespace Trellick::SDK
