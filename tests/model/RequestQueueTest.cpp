/*
 * Pins down a queue that holds a request once, judged by the request type's own equality, and
 * takes it in at the back or the front. The tests add requests whose notes tell equal keys apart,
 * then empty the queue through GetRequest and compare order and content. The last test adds from
 * several threads and starts taking after all of them have been joined.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Service/Base/RequestQueue.h"

using Trellick::Model::Service::RequestQueue;

namespace {

// A request that is the same as another when its key matches.
struct KeyedRequest
{
    long long key;
    std::string note;

    // The note does not count, so a test can tell which of two equal requests the queue kept.
    bool operator==(const KeyedRequest& other) const { return key == other.key; }
};

// A request that is the same only when every field matches.
struct ClipRequest
{
    long long shotId;
    long long clipId;
    bool resume;

    bool operator==(const ClipRequest& other) const
    {
        return shotId == other.shotId && clipId == other.clipId && resume == other.resume;
    }
};

// GetRequest removes what it hands out and answers false on an empty queue, which ends the loop
// and leaves the queue empty.
std::vector<std::string> Drain(RequestQueue<KeyedRequest>& queue)
{
    std::vector<std::string> notes;
    KeyedRequest request{};
    while (queue.GetRequest(request))
        notes.push_back(request.note);
    return notes;
}

TEST(RequestQueueTest, RefusesADuplicateAtTheBack)
{
    RequestQueue<KeyedRequest> queue;
    EXPECT_TRUE(queue.AddRequest({1, "first"}, false));
    EXPECT_FALSE(queue.AddRequest({1, "second"}, false));
    EXPECT_TRUE(queue.AddRequest({2, "other"}, false));
    EXPECT_EQ(2, queue.GetCount());
    EXPECT_EQ((std::vector<std::string>{"first", "other"}), Drain(queue));
}

TEST(RequestQueueTest, FrontInsertionMovesTheQueuedDuplicateWithItsOwnFields)
{
    RequestQueue<KeyedRequest> queue;
    queue.AddRequest({1, "A"}, false);
    queue.AddRequest({2, "B"}, false);
    queue.AddRequest({3, "C"}, false);

    // The queued B moves to the front with its old note, and the new note is dropped. The answer
    // is true although the count does not grow. D then goes in front of B.
    EXPECT_TRUE(queue.AddRequest({2, "B changed"}, true));
    EXPECT_TRUE(queue.AddRequest({4, "D"}, true));
    EXPECT_EQ(4, queue.GetCount());
    EXPECT_EQ((std::vector<std::string>{"D", "B", "A", "C"}), Drain(queue));
}

TEST(RequestQueueTest, EveryFieldOfAClipRequestCounts)
{
    RequestQueue<ClipRequest> queue;
    EXPECT_TRUE(queue.AddRequest({7, 70, false}, false));
    EXPECT_TRUE(queue.AddRequest({7, 70, true}, false));
    EXPECT_FALSE(queue.AddRequest({7, 70, true}, false));
    EXPECT_EQ(2, queue.GetCount());
}

TEST(RequestQueueTest, EmptyQueueLeavesTheOutputAlone)
{
    RequestQueue<KeyedRequest> queue;
    KeyedRequest out{99, "untouched"};
    EXPECT_FALSE(queue.GetRequest(out));
    EXPECT_EQ(99, out.key);
    EXPECT_EQ("untouched", out.note);
    EXPECT_EQ(0, queue.GetCount());
}

TEST(RequestQueueTest, ConcurrentProducersQueueEachKeyOnce)
{
    RequestQueue<KeyedRequest> queue;
    constexpr int kThreads = 4;
    constexpr int kKeys = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&queue, t] {
            // Each thread adds the same 500 keys, every third one at the front, so duplicates meet
            // at both ends while others are being moved. The 2000 adds must leave 500 requests.
            for (int key = 0; key < kKeys; ++key)
                queue.AddRequest({key, std::to_string(t)}, key % 3 == 0);
        });
    }
    for (auto& thread : threads)
        thread.join();

    std::vector<bool> seen(kKeys, false);
    KeyedRequest request{};
    while (queue.GetRequest(request))
    {
        ASSERT_FALSE(seen[static_cast<size_t>(request.key)]) << "key " << request.key << " queued twice";
        seen[static_cast<size_t>(request.key)] = true;
    }
    for (int key = 0; key < kKeys; ++key)
        EXPECT_TRUE(seen[static_cast<size_t>(key)]) << key;
}

} // namespace
