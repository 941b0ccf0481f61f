#include <atomic>
#include <new>

#include "FileDownloader/FileDownloader.h"
#include "FileDownloader/ReceivedPiecePool.h"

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

} // namespace

bool FileDownloader::NewPiece(ReceivedData& chunk, int size)
{
    if (static_cast<size_t>(size) <= ReceivedPiecePool::kPieceBytes)
    {
        chunk.data = ReceivedPiecePool::Shared().Take();
        chunk.capacity = ReceivedPiecePool::kPieceBytes;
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
    if (chunk.capacity == ReceivedPiecePool::kPieceBytes)
        ReceivedPiecePool::Shared().Give(std::move(chunk.data));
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
