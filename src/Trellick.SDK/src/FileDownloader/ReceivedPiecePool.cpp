#include "FileDownloader/ReceivedPiecePool.h"

#include <new>

namespace Trellick::SDK {

namespace {

// 8 MB kept at most: a third of what all the downloads together may leave
// waiting for their writers.
constexpr size_t kKeptPieces = 32;

} // namespace

ReceivedPiecePool& ReceivedPiecePool::Shared()
{
    // Never destroyed: a worker thread that an HTTP client left to finish
    // alone may still hand an array back while the process exits.
    static auto* pPool = new ReceivedPiecePool;
    return *pPool;
}

std::unique_ptr<char[]> ReceivedPiecePool::Take()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pieces.empty())
        {
            std::unique_ptr<char[]> piece = std::move(m_pieces.back());
            m_pieces.pop_back();
            return piece;
        }
    }
    return std::unique_ptr<char[]>(new (std::nothrow) char[kPieceBytes]);
}

void ReceivedPiecePool::Give(std::unique_ptr<char[]> piece)
{
    if (!piece)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pieces.size() < kKeptPieces)
        m_pieces.push_back(std::move(piece));
}

} // namespace Trellick::SDK
