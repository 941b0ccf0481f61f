#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "FileDownloader/ReceivedPiecePool.h"

namespace Trellick::SDK {

// The received data of one download on its way from the HTTP client's thread
// to the write-file thread: pieces of the file in order, with the marks the
// writer acts on between them, and the bounds of the memory they hold.
//
// What counts is memory, not bytes delivered: a piece's whole array counts
// from the moment it is queued until the writer gives it back. Deliveries of
// up to a pool array's size are packed into arrays of the shared pool (a
// delivery fills the tail piece before it takes a new array), larger ones get
// arrays of their size. While the queue holds more than its own bound, or all
// the queues of the process together more than theirs, no more data should
// come (IsReady); a queue that holds nothing always takes data, so that every
// download goes on.
class ReceivedDataQueue
{
public:
    // One item: a piece of the file (data not null), or a mark that the writer
    // acts on before the pieces that follow: cut the file back to truncateTo
    // bytes (when not -1), then, when setsValidator, record validator as that
    // of the bytes in the file.
    struct Item
    {
        std::unique_ptr<char[]> data;
        size_t size = 0;
        size_t capacity = 0;   // of data
        long long truncateTo = -1;
        bool setsValidator = false;
        std::string validator;
    };

    // The memory that the queues of a process hold together, and its bound.
    struct Budget
    {
        explicit Budget(long long limitBytes) : limit(limitBytes) {}
        const long long limit;
        std::atomic<long long> held{0};
    };

    // One download's queue: at most about 16 MB, and the queues of the process
    // together as much as one download may. Each download may pass a bound by
    // one delivery of the HTTP client (a quarter of a megabyte): the client asks
    // whether the queue is ready before each delivery, and downloads on other
    // threads may fill the process's bound in between.
    static constexpr long long kQueueLimitBytes = 16LL * 1024 * 1024;
    static constexpr long long kProcessLimitBytes = 16LL * 1024 * 1024;
    static Budget& ProcessBudget();

    explicit ReceivedDataQueue(long long limitBytes = kQueueLimitBytes, Budget& budget = ProcessBudget(),
                               ReceivedPiecePool& pool = ReceivedPiecePool::Shared());
    ~ReceivedDataQueue();

    ReceivedDataQueue(const ReceivedDataQueue&) = delete;
    ReceivedDataQueue& operator=(const ReceivedDataQueue&) = delete;

    enum class PushResult
    {
        Queued,
        Stopped,    // the writer has stopped: nothing is queued any more
        NoMemory,
    };
    // Copies size bytes in after what is queued.
    PushResult Push(const void* data, size_t size);
    // Queues a mark; nothing once stopped.
    void PushMark(long long truncateTo, const std::string& validator);

    // Takes the front item off the queue; false when there is none. A piece's
    // memory counts until it is given back.
    bool Take(Item& item);
    void GiveBack(Item& item);
    // Waits, at most timeout, until an item is queued, the queue is stopped or
    // Wake is called; whether an item is queued.
    bool WaitForItem(std::chrono::milliseconds timeout);
    // Ends a WaitForItem: something else than data needs the writer.
    void Wake();

    // Whether the HTTP client may hand over more data now.
    bool IsReady() const;
    bool IsEmpty() const;
    // The memory held: pieces queued and taken but not given back.
    long long HeldBytes() const;

    // Drops what is queued.
    void Clear();
    // Drops what is queued and takes data again.
    void Reset();
    // Drops what is queued and takes nothing more: the writer has stopped.
    void Stop();
    bool IsStopped() const;

private:
    // With m_mutex: drops the queued items.
    void DropQueued();
    // With m_mutex: counts bytes of memory into or out of this queue and the budget.
    void ChangeHeld(long long delta);

    const long long m_limit;
    Budget& m_budget;
    ReceivedPiecePool& m_pool;
    mutable std::mutex m_mutex;   // guards everything below
    std::condition_variable m_changed;
    std::deque<Item> m_items;
    long long m_held = 0;
    bool m_stopped = false;
    bool m_woken = false;
};

} // namespace Trellick::SDK
