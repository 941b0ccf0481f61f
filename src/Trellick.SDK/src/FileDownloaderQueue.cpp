#include <atomic>
#include <new>

#include "FileDownloader.h"

// The queue of received data between the HTTP client's thread and the
// write-file thread, and its bounds.

namespace Trellick::SDK {

namespace {

// Bound of the received data waiting for the writer: above it the data stays
// in the HTTP client, which stops reading the connection, so a network faster
// than the disk holds the server back instead of filling the memory.
constexpr long long kQueueUpperBytes = 16LL * 1024 * 1024;
// Bound of what all the downloads of the process together keep waiting for
// their writers: parallel downloads share it, while one download alone may
// take up to its own bound. A download with an empty queue always takes data.
constexpr long long kAllQueuesUpperBytes = 24LL * 1024 * 1024;

std::atomic<long long> g_allQueuedBytes{0};

// The size of a kept piece array: a delivery is at most about the HTTP
// client's read buffer. A few are kept: while the writer keeps up, pieces go
// round between the two threads.
constexpr size_t kPieceBytes = 256 * 1024;
constexpr size_t kKeptPieces = 3;

} // namespace

bool FileDownloader::NewPiece(ReceivedData& chunk, int size)
{
    if (static_cast<size_t>(size) <= kPieceBytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (!m_freePieces.empty())
            {
                chunk.data = std::move(m_freePieces.back());
                m_freePieces.pop_back();
            }
        }
        if (!chunk.data)
            chunk.data.reset(new (std::nothrow) char[kPieceBytes]);
        chunk.capacity = kPieceBytes;
    }
    else
    {
        chunk.data.reset(new (std::nothrow) char[static_cast<size_t>(size)]);
        chunk.capacity = static_cast<size_t>(size);
    }
    return chunk.data != nullptr;
}

void FileDownloader::RecyclePiece(ReceivedData& chunk)
{
    if (chunk.data == nullptr || chunk.capacity != kPieceBytes)
        return;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_freePieces.size() < kKeptPieces)
        m_freePieces.push_back(std::move(chunk.data));
}

void FileDownloader::Enqueue(ReceivedData data)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_writeFailed)
        return;
    ChangeQueuedBytes(data.size);
    m_queue.push(std::move(data));
}

void FileDownloader::ClearQueue()
{
    std::queue<ReceivedData> dropped;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.swap(dropped);
    ChangeQueuedBytes(-m_queuedBytes);
}

void FileDownloader::StopQueue()
{
    std::queue<ReceivedData> dropped;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_writeFailed = true;
    m_queue.swap(dropped);
    ChangeQueuedBytes(-m_queuedBytes);
}

long long FileDownloader::QueuedBytes()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queuedBytes;
}

bool FileDownloader::TakeChunk(ReceivedData& chunk)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.empty())
        return false;
    chunk = std::move(m_queue.front());
    m_queue.pop();
    ChangeQueuedBytes(-chunk.size);
    return true;
}

void FileDownloader::ChangeQueuedBytes(long long delta)
{
    m_queuedBytes += delta;
    g_allQueuedBytes += delta;
}

bool FileDownloader::HasWriteFailed()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_writeFailed;
}

HRESULT FileDownloader::IsReadyForData()
{
    if (!m_queuedMode || m_stop)
        return S_OK;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_writeFailed || m_queuedBytes == 0)
        return S_OK;
    return (m_queuedBytes < kQueueUpperBytes && g_allQueuedBytes < kAllQueuesUpperBytes) ? S_OK : S_FALSE;
}

} // namespace Trellick::SDK
