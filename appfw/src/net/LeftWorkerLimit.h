#pragma once

namespace appfw::net {

// The process's count of HTTP workers that their clients left while Qt held
// them (filing the head of a hostile answer, which can take minutes and holds
// the head in memory), and its bound: beyond it no client leaves another
// worker, so that what Qt still files in the whole process stays bounded.
// Each client may have its own worker held as well, so the bound is small.
class LeftWorkerLimit
{
public:
    static constexpr int kMaxLeftWorkers = 2;

    // Counts one more left worker; false, counting nothing, at the bound.
    static bool Take();
    // A counted worker has ended.
    static void Give();
    static int Count();
};

} // namespace appfw::net
