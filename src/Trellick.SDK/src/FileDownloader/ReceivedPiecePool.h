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
//
// Every array is mapped from the system on its own and unmapped when it is
// released, never taken from the C library's pools: there the arrays, freed
// in another order than they were taken and mixed with Qt's buffers of
// received data, left holes that the pools kept, and the process held tens
// of megabytes more than the arrays it used.
class ReceivedPiecePool
{
public:
    // Unmaps an array of Piece.
    struct Release
    {
        size_t bytes = 0;   // mapped
        void operator()(char* pArray) const;
    };
    using Piece = std::unique_ptr<char[], Release>;

    // The size of a pooled array: a delivery of the HTTP client is at most
    // about its read buffer.
    static constexpr size_t kPieceBytes = 256 * 1024;

    static ReceivedPiecePool& Shared();

    // A new array of at least bytes (whole pages; get_deleter().bytes is its
    // size); null when there is no memory for it.
    static Piece Allocate(size_t bytes);

    // A kept array of kPieceBytes, or a new one; null when there is no memory for it.
    Piece Take();
    // Keeps an array of kPieceBytes for the next Take, up to the pool's bound.
    void Give(Piece piece);

private:
    std::mutex m_mutex;   // guards m_pieces
    std::vector<Piece> m_pieces;
};

} // namespace Trellick::SDK
