/*
 * Checks that writing the metadata or downloaded row of one shot from several threads at once
 * leaves one row and reports no failure. RunTogether starts the threads, holds them at a common
 * gate and gives back the number of failed calls; the tests then count the rows. One test shares a
 * single repository between the threads, the other gives each thread its own on the same file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ProxyDatabaseFixture.h"

using namespace Trellick::Model::Repository;

class ProxyRepositoryConcurrencyTest : public ProxyDatabaseFixture
{
protected:
    // With 8 threads and 20 rounds, work runs 160 times in each test.
    static constexpr int Threads = 8;
    static constexpr int Rounds = 20;

    // Runs work(thread, round) on several threads at once and counts the failures.
    template <class TWork>
    int RunTogether(TWork work)
    {
        std::atomic<int> failures{0};
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
        {
            // t is captured by value because the loop changes it. The other captures are
            // references to locals, which stay valid because all threads are joined before the
            // return.
            threads.emplace_back([&, t] {
                ++ready;
                // Waits until the last thread has started. Without this gate an early thread could
                // finish its rounds before the others begin, and the calls would hardly overlap.
                while (ready < Threads)
                    std::this_thread::yield();
                for (int round = 0; round < Rounds; ++round)
                    if (FAILED(work(t, round)))
                        ++failures;
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        return failures;
    }
};

// Each thread writes through the shared repository on its own connection.
TEST_F(ProxyRepositoryConcurrencyTest, ConcurrentUpsertsOfOneShotLeaveOneRow)
{
    const long long shotId = AddShot("shot", {2024, 1, 1, 0, 0, 0, 0});
    const int failures = RunTogether([&](int thread, int round) {
        auto metadata = NewRecord<IProxyMetadata>(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
        metadata->SetShotID(shotId);
        metadata->SetMemo(("thread " + std::to_string(thread) + " round " + std::to_string(round)).c_str());
        // A failed metadata write ends the round here, so a round counts as one failure at most.
        HRESULT hr = m_repository->SetMetadata(shotId, metadata);
        if (FAILED(hr))
            return hr;
        auto downloadShot =
            NewRecord<IProxyDownloadShotData>(RepositoryDataType::ProxyDownloadShotData, IID_IProxyDownloadShotData);
        downloadShot->SetShotID(shotId);
        return m_repository->SetDownloadShot(downloadShot);
    });
    EXPECT_EQ(0, failures);
    EXPECT_EQ(1, CountRows("Metadata"));
    EXPECT_EQ(1, CountRows("DownloadShot"));
}

// Each thread has its own repository and database object on the same file.
TEST_F(ProxyRepositoryConcurrencyTest, UpsertsThroughSeparateRepositoriesLeaveOneRow)
{
    const long long shotId = AddShot("shot", {2024, 1, 1, 0, 0, 0, 0});
    std::vector<ComPtr<IProxyRepository>> repositories;
    for (int t = 0; t < Threads; ++t)
    {
        ComPtr<IProxyRepository> repository;
        // The repositories are all opened on the main thread before any work starts, so only the
        // writes run at the same time.
        ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IProxyRepository,
                                                     reinterpret_cast<void**>(&repository)));
        repository->SetDatabase(CreateDatabase());
        ASSERT_EQ(S_OK, repository->Open("", m_path.c_str(), "", ""));
        repositories.push_back(repository);
    }
    const int failures = RunTogether([&](int thread, int) {
        auto metadata = NewRecord<IProxyMetadata>(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
        metadata->SetShotID(shotId);
        // The thread number picks the repository, so no two threads share one. The record itself
        // comes from the fixture's repository.
        return repositories[static_cast<size_t>(thread)]->SetMetadata(shotId, metadata);
    });
    EXPECT_EQ(0, failures);
    EXPECT_EQ(1, CountRows("Metadata"));
}
