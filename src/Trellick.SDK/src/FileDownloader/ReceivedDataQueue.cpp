/*
 * Hands received bytes from the thread that pushes them to the thread that writes them, in order
 * and under one mutex. Push packs bytes into pieces and PushMark places marks between them; the
 * writer waits, takes an item, and returns its memory through GiveBack. Memory is counted per
 * array, both here and in a budget shared with other queues, and IsReady reads both counts to hold
 * back the sender. Stop empties the queue and makes later pushes fail until Reset.
 */
#include "FileDownloader/ReceivedDataQueue.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Trellick::SDK {

ReceivedDataQueue::Budget& ReceivedDataQueue::ProcessBudget()
{
    // Never destroyed: a worker thread that an HTTP client left to finish
    // alone may still hand data over while the process exits.
    static auto* pBudget = new Budget(kProcessLimitBytes);
    return *pBudget;
}

ReceivedDataQueue::ReceivedDataQueue(long long limitBytes, Budget& budget, ReceivedPiecePool& pool)
    : m_limit(limitBytes), m_budget(budget), m_pool(pool)
{
}

ReceivedDataQueue::~ReceivedDataQueue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    DropQueued();
    // Pieces taken but never given back are still counted here; without this the shared budget
    // would stay short by their size for good.
    ChangeHeld(-m_held);
}

ReceivedDataQueue::PushResult ReceivedDataQueue::Push(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped)
        return PushResult::Stopped;
    // Only a queued tail is filled, so an array is never written to once Take has handed it out. A
    // mark at the tail has no data, which makes the bytes after it start a new piece and keeps the
    // order.
    if (size == 0)
        return PushResult::Queued;
    // What fits goes into the tail piece; a new array is taken before
    // anything is copied, so that a delivery is queued whole or not at all.
    Item* pTail = !m_items.empty() && m_items.back().data != nullptr && m_items.back().capacity == ReceivedPiecePool::kPieceBytes
                      ? &m_items.back()
                      : nullptr;
    // With 200 KB in a 256 KB tail, a delivery of 100 KB finds room for 56 KB; the other 44 KB
    // open a new array.
    const size_t room = pTail != nullptr && size <= ReceivedPiecePool::kPieceBytes ? pTail->capacity - pTail->size : 0;
    Item piece;
    if (size > room)
    {
        if (size > ReceivedPiecePool::kPieceBytes)
        {
            piece.data.reset(new (std::nothrow) char[size]);
            piece.capacity = size;
        }
        else
        {
            piece.data = m_pool.Take();
            piece.capacity = ReceivedPiecePool::kPieceBytes;
        }
        if (piece.data == nullptr)
            return PushResult::NoMemory;
    }
    const size_t packed = std::min(room, size);
    if (packed > 0)
    {
        std::memcpy(pTail->data.get() + pTail->size, bytes, packed);
        pTail->size += packed;
    }
    if (piece.data != nullptr)
    {
        piece.size = size - packed;
        std::memcpy(piece.data.get(), bytes + packed, piece.size);
        // The whole array counts, however little of it is filled, so later packing into it changes
        // no count.
        ChangeHeld(static_cast<long long>(piece.capacity));
        m_items.push_back(std::move(piece));
    }
    m_changed.notify_one();
    return PushResult::Queued;
}

void ReceivedDataQueue::PushMark(long long truncateTo, const std::string& validator)
{
    Item mark;
    mark.truncateTo = truncateTo;
    mark.setsValidator = true;
    mark.validator = validator;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped)
        return;
    m_items.push_back(std::move(mark));
    m_changed.notify_one();
}

bool ReceivedDataQueue::Take(Item& item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_items.empty())
        return false;
    item = std::move(m_items.front());
    m_items.pop_front();
    return true;
}

void ReceivedDataQueue::GiveBack(Item& item)
{
    if (item.data == nullptr)
        return;
    const long long capacity = static_cast<long long>(item.capacity);
    // The capacity alone tells a pool array from a larger one, since Push gives larger deliveries
    // arrays above this size.
    if (item.capacity == ReceivedPiecePool::kPieceBytes)
        m_pool.Give(std::move(item.data));
    item.data.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    ChangeHeld(-capacity);
}

bool ReceivedDataQueue::WaitForItem(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The flag keeps a Wake that comes before the wait from being lost; it ends one wait and is
    // then cleared.
    m_changed.wait_for(lock, timeout, [this] { return !m_items.empty() || m_stopped || m_woken; });
    m_woken = false;
    return !m_items.empty();
}

void ReceivedDataQueue::Wake()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_woken = true;
    m_changed.notify_all();
}

bool ReceivedDataQueue::IsReady() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A stopped queue reports ready, so that the next Push is made and returns Stopped.
    return m_stopped || m_held == 0 || (m_held < m_limit && m_budget.held < m_budget.limit);
}

bool ReceivedDataQueue::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.empty();
}

long long ReceivedDataQueue::HeldBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

void ReceivedDataQueue::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    DropQueued();
    m_stopped = false;
}

void ReceivedDataQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    DropQueued();
}

void ReceivedDataQueue::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    DropQueued();
    m_changed.notify_all();
}

bool ReceivedDataQueue::IsStopped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped;
}

void ReceivedDataQueue::DropQueued()
{
    for (Item& item : m_items)
    {
        if (item.data == nullptr)
            continue;
        // Pieces the writer has taken are not in the list and stay counted until GiveBack.
        ChangeHeld(-static_cast<long long>(item.capacity));
        if (item.capacity == ReceivedPiecePool::kPieceBytes)
            m_pool.Give(std::move(item.data));
    }
    m_items.clear();
}

void ReceivedDataQueue::ChangeHeld(long long delta)
{
    m_held += delta;
    m_budget.held += delta;
}

} // namespace Trellick::SDK
