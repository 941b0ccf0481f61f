#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Trellick::SDK {

// Arrays for the received pieces of the file downloads, shared by all the
// downloads of the process (through their queues, ReceivedDataQueue). A written piece's array is kept for the next
// piece of any download, so that the memory of each piece is not handed back
// to the system and faulted in again page by page: while the writers keep up,
// the same arrays go round between the HTTP clients' threads and the writers.
class ReceivedPiecePool
{
public:
    // The size of a pooled array: a delivery of the HTTP client is at most
    // about its read buffer.
    static constexpr size_t kPieceBytes = 256 * 1024;

    static ReceivedPiecePool& Shared();

    // A kept array, or a new one; null when there is no memory for it.
    std::unique_ptr<char[]> Take();
    // Keeps an array of kPieceBytes for the next Take, up to the pool's bound.
    void Give(std::unique_ptr<char[]> piece);

private:
    std::mutex m_mutex;   // guards m_pieces
    std::vector<std::unique_ptr<char[]>> m_pieces;
};

} // namespace Trellick::SDK
