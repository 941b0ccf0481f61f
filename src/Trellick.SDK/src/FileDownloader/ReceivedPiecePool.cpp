#include "FileDownloader/ReceivedPiecePool.h"

#include <sys/mman.h>
#include <unistd.h>

namespace Trellick::SDK {

namespace {

// 8 MB kept at most: a third of what all the downloads together may leave
// waiting for their writers.
constexpr size_t kKeptPieces = 32;

} // namespace

void ReceivedPiecePool::Release::operator()(char* pArray) const
{
    if (pArray != nullptr)
        ::munmap(pArray, bytes);
}

ReceivedPiecePool& ReceivedPiecePool::Shared()
{
    // Never destroyed: a worker thread that an HTTP client left to finish
    // alone may still hand an array back while the process exits.
    static auto* pPool = new ReceivedPiecePool;
    return *pPool;
}

ReceivedPiecePool::Piece ReceivedPiecePool::Allocate(size_t bytes)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t mapped = (bytes + page - 1) / page * page;
    void* pArray = mapped > 0 ? ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                              : MAP_FAILED;
    if (pArray == MAP_FAILED)
        return Piece();
    return Piece(static_cast<char*>(pArray), Release{mapped});
}

ReceivedPiecePool::Piece ReceivedPiecePool::Take()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pieces.empty())
        {
            Piece piece = std::move(m_pieces.back());
            m_pieces.pop_back();
            return piece;
        }
    }
    return Allocate(kPieceBytes);
}

void ReceivedPiecePool::Give(Piece piece)
{
    if (!piece)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pieces.size() < kKeptPieces)
        m_pieces.push_back(std::move(piece));
}

} // namespace Trellick::SDK
