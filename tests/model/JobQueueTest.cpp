/*
 * Drives JobQueue with small integer jobs and checks which of them run, how many run at once and
 * what a stop leaves queued. A Runner calls the queue's Run on its own thread and passes hooks
 * that load a job into a task, start it and record how it ended. The test thread queues the
 * requests, starts the Runner, waits on the records or the Board counters, and ends the run
 * through the stop flag. The lists of ended jobs are shared under one mutex until that thread has
 * been joined.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Service/Base/AsyncTaskBase.h"
#include "Service/Media/JobQueue.h"

using Trellick::Model::Service::AsyncTaskBase;
using Trellick::Model::Service::JobQueue;

namespace {

struct Job
{
    int id = 0;

    bool operator==(const Job& other) const { return id == other.id; }
};

// What the tasks of one run did.
struct Board
{
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    std::atomic<bool> hold{false}; // tasks run until a stop
};

// A task that runs one job: at once, or until it is stopped while the board holds.
class BoardTask : public AsyncTaskBase
{
public:
    BoardTask(Board& board, const char* name) : AsyncTaskBase(name), m_board(board) {}
    // Stops the task while the derived part still exists: OnRun is an override and uses m_board,
    // and neither is available once the base destructor runs.
    ~BoardTask() override { Stop(-1); }

    int job = 0;

protected:
    HRESULT OnRun() override
    {
        const int now = ++m_board.running;
        int most = m_board.mostRunning.load();
        // Raises the maximum without a lock. A failed exchange reloads most, so with now at 2 and
        // a stored 1 the loop writes 2, or ends if another task has meanwhile stored 2.
        while (now > most && !m_board.mostRunning.compare_exchange_weak(most, now))
        {
        }
        // With hold false the loop is not entered and the job ends at once; otherwise it lasts
        // until hold is cleared or Sleep returns false.
        while (m_board.hold.load() && Sleep(100))
        {
        }
        --m_board.running;
        return S_OK;
    }

private:
    Board& m_board;
};

// Runs the queue on a thread of its own, as a service thread does.
struct Runner
{
    JobQueue<Job, BoardTask> jobs;
    Board board;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<int> finished;
    std::vector<int> stopped;
    // Ids that the start hook turns down. The hook reads the set without the mutex, so it must be
    // filled before Start.
    std::set<int> refused;
    std::thread thread;

    void Start(int count)
    {
        JobQueue<Job, BoardTask>::Hooks hooks;
        hooks.stopRequested = [this] { return stop.load(); };
        // Nothing signals the queue here, so a wait is a plain 5 ms sleep whatever the argument
        // says.
        hooks.wait = [](bool) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
        hooks.start = [this](BoardTask& task, const Job& job) {
            if (refused.count(job.id) != 0)
                return false;
            // A task may have run an earlier job, so that run is ended before its id is replaced
            // and the task starts again.
            task.Stop(-1);
            task.job = job.id;
            return task.Start() == S_OK;
        };
        hooks.finish = [this](BoardTask& task) {
            std::lock_guard<std::mutex> lock(mutex);
            finished.push_back(task.job);
        };
        hooks.stopped = [this](BoardTask& task) {
            std::lock_guard<std::mutex> lock(mutex);
            stopped.push_back(task.job);
        };
        // The hooks are captured by copy because the local object is gone when Start returns. The
        // Runner itself is captured by pointer and must outlive the thread.
        thread = std::thread([this, count, hooks] {
            jobs.Run(
                count, "BoardTask", [this](const char* name) { return std::make_unique<BoardTask>(board, name); },
                nullptr, hooks);
        });
    }

    // Waits, bounded, until what has ended (finished or stopped) counts n.
    bool WaitEnded(size_t n)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until)
        {
            {
                // The inner scope releases the lock before the sleep, so the hooks can record ends
                // in the meantime.
                std::lock_guard<std::mutex> lock(mutex);
                if (finished.size() + stopped.size() >= n)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Needs a prior Start. Once the join returns, the lists can be read without the mutex.
    void Stop()
    {
        stop = true;
        thread.join();
    }
};

TEST(JobQueueTest, RunsEachStartedRequestOnceWithAtMostCountTasks)
{
    struct Case
    {
        const char* name;
        int count;
        int jobs;
        std::set<int> refused;
    };
    const Case cases[] = {
        {"one task, requests in turn", 1, 3, {}},
        {"two tasks share five requests", 2, 5, {}},
        {"no count still makes one task", 0, 2, {}},
        {"refused requests do not run", 2, 6, {2, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Runner runner;
        runner.refused = c.refused;
        for (int id = 1; id <= c.jobs; ++id)
            runner.jobs.Requests().AddRequest(Job{id}, false);
        runner.Start(c.count);
        // Refused jobs never end, so they are not waited for: six jobs with 2 and 5 refused leave
        // four, namely 1, 3, 4 and 6.
        const size_t expected = static_cast<size_t>(c.jobs) - c.refused.size();
        EXPECT_TRUE(runner.WaitEnded(expected));
        runner.Stop();

        // A multiset ignores the order of ending but still shows a job that ran twice.
        std::multiset<int> want;
        for (int id = 1; id <= c.jobs; ++id)
            if (c.refused.count(id) == 0)
                want.insert(id);
        EXPECT_EQ(std::multiset<int>(runner.finished.begin(), runner.finished.end()), want);
        EXPECT_TRUE(runner.stopped.empty());
        EXPECT_LE(runner.board.mostRunning.load(), std::max(1, c.count));
        EXPECT_EQ(runner.jobs.Requests().GetCount(), 0);
    }
}

TEST(JobQueueTest, StopEndsRunningTasksAndLeavesTheRestQueued)
{
    Runner runner;
    runner.board.hold = true;
    for (int id = 1; id <= 5; ++id)
        runner.jobs.Requests().AddRequest(Job{id}, false);
    runner.Start(2);
    // Both tasks take a job and hold it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (runner.board.running.load() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(runner.board.running.load(), 2);

    runner.Stop();

    EXPECT_TRUE(runner.finished.empty());
    // Two tasks take the first two of five requests, which leaves three queued. A set is used
    // because either task may be recorded first.
    EXPECT_EQ(std::set<int>(runner.stopped.begin(), runner.stopped.end()), (std::set<int>{1, 2}));
    EXPECT_EQ(runner.board.running.load(), 0);
    EXPECT_EQ(runner.jobs.Requests().GetCount(), 3);
}

} // namespace
