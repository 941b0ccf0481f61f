#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "FileDownloader/ReceivedDataQueue.h"
#include "TransferTestSupport.h"

using Trellick::SDK::ReceivedDataQueue;
using Trellick::SDK::ReceivedPiecePool;

// The queue between a download's receiving and its writer, alone: what it
// holds, what its bounds count, what the writer gets.
namespace {

constexpr size_t kPiece = ReceivedPiecePool::kPieceBytes;
constexpr long long kMB = 1024 * 1024;

// Takes everything queued, giving each piece back: the bytes in order.
std::string Drain(ReceivedDataQueue& queue, int* pPieces = nullptr)
{
    std::string bytes;
    ReceivedDataQueue::Item item;
    while (queue.Take(item))
    {
        bytes.append(item.data.get(), item.size);
        if (pPieces != nullptr)
            ++*pPieces;
        queue.GiveBack(item);
    }
    return bytes;
}

// Deliveries of any size are held in as little memory as they need: small
// ones packed into the pool's arrays, large ones in arrays of their own size.
TEST(ReceivedDataQueueTest, HoldsDeliveriesInTheMemoryTheyNeed)
{
    const struct
    {
        const char* name;
        std::vector<size_t> deliveries;
        long long held;   // the memory held with all of them queued
        int pieces;
    } cases[] = {
        {"small ones, packed", std::vector<size_t>(64, 16 * 1024), 4 * kPiece, 4},
        {"one byte each", std::vector<size_t>(1000, 1), kPiece, 1},
        {"a tail that does not fit spills over", {200 * 1024, 200 * 1024}, 2 * kPiece, 2},
        {"a large one in its own size", {16 * 1024, 3 * kPiece + 7}, kPiece + 3 * kPiece + 7, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReceivedDataQueue::Budget budget(100 * kMB);
        ReceivedPiecePool pool;
        ReceivedDataQueue queue(100 * kMB, budget, pool);
        std::string sent;
        for (const size_t size : c.deliveries)
        {
            const std::string bytes = TransferTestSupport::PatternBytes(sent.size() + size).substr(sent.size());
            ASSERT_EQ(ReceivedDataQueue::PushResult::Queued, queue.Push(bytes.data(), bytes.size()));
            sent += bytes;
        }
        EXPECT_EQ(c.held, queue.HeldBytes());
        EXPECT_EQ(c.held, budget.held.load());
        int pieces = 0;
        EXPECT_TRUE(Drain(queue, &pieces) == sent) << "the writer gets other bytes";
        EXPECT_EQ(c.pieces, pieces);
        EXPECT_EQ(0, queue.HeldBytes());
        EXPECT_EQ(0, budget.held.load());
    }
}

// The bounds count memory held, also what the writer has taken and not given
// back; a queue that holds nothing always takes data.
TEST(ReceivedDataQueueTest, BoundsCountTheMemoryHeldUntilTheWriterGivesItBack)
{
    ReceivedDataQueue::Budget budget(6 * kPiece);
    ReceivedPiecePool pool;
    ReceivedDataQueue first(4 * kPiece, budget, pool);
    ReceivedDataQueue second(4 * kPiece, budget, pool);
    const std::string small(1024, 'x');

    EXPECT_TRUE(first.IsReady());
    for (int i = 0; i < 3; ++i)
        first.Push(std::string(kPiece, 'a').data(), kPiece);
    EXPECT_TRUE(first.IsReady()) << "3 arrays of 4";
    first.Push(small.data(), small.size());
    EXPECT_FALSE(first.IsReady()) << "a 1 KB delivery holds a whole array";

    ReceivedDataQueue::Item taken;
    ASSERT_TRUE(first.Take(taken));
    EXPECT_FALSE(first.IsReady()) << "a piece counts until it is given back";
    first.GiveBack(taken);
    EXPECT_TRUE(first.IsReady());

    // Three arrays here and three there fill the process's bound: neither
    // takes more, but one that holds nothing still does.
    second.Push(std::string(3 * kPiece, 'b').data(), 3 * kPiece);
    EXPECT_EQ(6 * static_cast<long long>(kPiece), budget.held.load());
    EXPECT_FALSE(first.IsReady());
    EXPECT_FALSE(second.IsReady());
    ReceivedDataQueue third(4 * kPiece, budget, pool);
    EXPECT_TRUE(third.IsReady());

    second.Clear();
    EXPECT_TRUE(first.IsReady());
    EXPECT_EQ(3 * static_cast<long long>(kPiece), budget.held.load());
}

// Marks keep their place between the pieces and are never packed over; a
// stopped queue drops what it holds and takes nothing more until reset.
TEST(ReceivedDataQueueTest, MarksKeepTheirPlaceAndAStoppedQueueTakesNothing)
{
    ReceivedDataQueue::Budget budget(100 * kMB);
    ReceivedPiecePool pool;
    ReceivedDataQueue queue(100 * kMB, budget, pool);
    queue.Push("abc", 3);
    queue.PushMark(0, "\"v2\"");
    queue.Push("def", 3);

    std::vector<std::string> items;
    ReceivedDataQueue::Item item;
    while (queue.Take(item))
    {
        items.push_back(item.data != nullptr ? std::string(item.data.get(), item.size)
                                             : "cut " + std::to_string(item.truncateTo) + " " + item.validator);
        queue.GiveBack(item);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"abc", "cut 0 \"v2\"", "def"}));

    queue.Push("ghi", 3);
    queue.Stop();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(0, budget.held.load());
    EXPECT_EQ(ReceivedDataQueue::PushResult::Stopped, queue.Push("jkl", 3));
    queue.PushMark(0, "");
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_TRUE(queue.IsReady()) << "a stopped queue holds nothing back";
    queue.Reset();
    EXPECT_EQ(ReceivedDataQueue::PushResult::Queued, queue.Push("mno", 3));
    EXPECT_EQ(Drain(queue), "mno");
}

// The writer sleeps until there is work: data, a stop, or a wake-up, also
// one that came before the wait. Each wait may last a minute; the work must
// end it far sooner, so a lost wake-up fails within kWokenWithin instead of
// ending with the time-out.
TEST(ReceivedDataQueueTest, WriterWaitsForWork)
{
    constexpr auto kWokenWithin = std::chrono::seconds(10);
    ReceivedDataQueue::Budget budget(100 * kMB);
    ReceivedPiecePool pool;
    ReceivedDataQueue queue(100 * kMB, budget, pool);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.WaitForItem(std::chrono::milliseconds(50)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    const struct
    {
        const char* name;
        bool wake;   // else data
        bool before;
    } cases[] = {
        {"data while waiting", false, false},
        {"a wake-up while waiting", true, false},
        {"data before the wait", false, true},
        {"a wake-up before the wait", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto work = [&] {
            if (c.wake)
                queue.Wake();
            else
                queue.Push("x", 1);
        };
        if (c.before)
            work();
        auto wait = std::async(std::launch::async, [&] { return queue.WaitForItem(std::chrono::minutes(1)); });
        if (!c.before)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            work();
        }
        const bool woken = wait.wait_for(kWokenWithin) == std::future_status::ready;
        EXPECT_TRUE(woken) << "the wake-up was lost";
        if (!woken)
            queue.Wake();
        EXPECT_EQ(!c.wake, wait.get());
        Drain(queue);
    }
}

} // namespace
