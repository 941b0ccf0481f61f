#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "FreePageGiveBack.h"
#include "RecordRenewal.h"

namespace {

constexpr size_t kMB = 1024 * 1024;

// When the pools call for a give-back: once their free memory grew by the set
// amount above what lay free after the last one, or above the least seen since
// (what was taken up again and freed anew counts); or once what they hand out
// fell by that amount below the most seen since the last one. Once the program
// has become quiet, a smaller change is enough, of what is free or of what is
// in use; not where what is in use moved since the look before.
TEST(FreePageGiveBackTest, GivesBackOnlyWhenMemoryWasLetGo)
{
    static_assert(FreePageGiveBack::kGrowth == 16 * kMB, "the cases below are for 16 MB");
    static_assert(FreePageGiveBack::kQuietChange == 4 * kMB, "the cases below are for 4 MB when quiet");
    using std::chrono::milliseconds;
    const milliseconds busy = FreePageGiveBack::kQuietCpu;
    const milliseconds quiet = FreePageGiveBack::kQuietCpu - milliseconds(1);
    struct Look
    {
        size_t freeBytes;
        size_t inUse;
        milliseconds cpuTime; // since the look before
        bool due;
        size_t freeAfter; // after the give-back, when due
    };
    const struct
    {
        const char* name;
        std::vector<Look> looks;
    } cases[] = {
        {"little free memory never",
         {{0, 20 * kMB, busy, false, 0},
          {1 * kMB, 20 * kMB, busy, false, 0},
          {15 * kMB, 20 * kMB, busy, false, 0},
          {15 * kMB, 20 * kMB, busy, false, 0}}},
        {"a large list let go",
         {{2 * kMB, 90 * kMB, busy, false, 0},
          {70 * kMB, 22 * kMB, busy, true, 66 * kMB},
          {67 * kMB, 20 * kMB, busy, false, 0}}},
        {"given back stays counted",
         {{40 * kMB, 20 * kMB, busy, true, 38 * kMB},
          {50 * kMB, 20 * kMB, busy, false, 0},
          {53 * kMB, 20 * kMB, busy, false, 0},
          {54 * kMB, 20 * kMB, busy, true, 54 * kMB}}},
        {"taken up again lowers the mark",
         {{40 * kMB, 20 * kMB, busy, true, 40 * kMB},
          {10 * kMB, 50 * kMB, busy, false, 0},
          {25 * kMB, 36 * kMB, busy, false, 0},
          {26 * kMB, 35 * kMB, busy, true, 26 * kMB}}},
        {"a list let go at the top of its pool",
         {{1 * kMB, 20 * kMB, busy, false, 0},
          {1 * kMB, 60 * kMB, busy, false, 0},
          {2 * kMB, 45 * kMB, busy, false, 0},
          {2 * kMB, 44 * kMB, busy, true, 2 * kMB},
          {2 * kMB, 30 * kMB, busy, false, 0}}},
        {"quiet after a burst, once",
         {{1 * kMB, 20 * kMB, busy, false, 0},
          {7 * kMB, 22 * kMB, busy, false, 0},
          {7 * kMB, 22 * kMB, quiet, true, 2 * kMB},
          {2 * kMB, 22 * kMB, quiet, false, 0},
          {5 * kMB, 22 * kMB, quiet, false, 0}}},
        {"quiet after a burst that took up what it let go",
         {{1 * kMB, 20 * kMB, busy, false, 0},
          {1 * kMB, 20 * kMB, quiet, true, 1 * kMB},
          {1 * kMB, 27 * kMB, busy, false, 0},
          {1 * kMB, 27 * kMB, quiet, true, 1 * kMB},
          {1 * kMB, 24 * kMB, quiet, false, 0},
          {1 * kMB, 23 * kMB, quiet, true, 1 * kMB}}},
        {"a list that passes by at a look",
         {{1 * kMB, 20 * kMB, busy, false, 0},
          {1 * kMB, 20 * kMB, quiet, true, 1 * kMB},
          {1 * kMB, 26 * kMB, quiet, false, 0},
          {1 * kMB, 20 * kMB, quiet, false, 0},
          {1 * kMB, 20 * kMB, quiet, false, 0}}},
        {"quiet, little changed never",
         {{0, 3 * kMB, quiet, false, 0}, {3 * kMB, 3 * kMB, quiet, false, 0}, {3 * kMB, 1 * kMB, quiet, false, 0}}},
    };
    for (const auto& c : cases)
    {
        FreePageGiveBack giveBack;
        for (size_t i = 0; i < c.looks.size(); ++i)
        {
            const Look& look = c.looks[i];
            EXPECT_EQ(look.due, giveBack.Due(look.freeBytes, look.inUse, look.cpuTime)) << c.name << ", look " << i;
            if (look.due)
                giveBack.GivenBack(look.freeAfter, look.inUse);
        }
    }
}

// The measure the give-back looks at: memory let go but still resident counts,
// and stops counting once its pages are given back, although the pools still
// count it as free.
TEST(FreePageGiveBackTest, CountsFreedMemoryWhileItsPagesAreResident)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's pools and their give-back";
#endif
    constexpr size_t kPiece = 4096;
    constexpr size_t kPieces = 48 * kMB / kPiece;
    const size_t before = FreePageGiveBack::ResidentFreeBytes();
    std::vector<char*> pieces;
    for (size_t i = 0; i < kPieces; ++i)
    {
        pieces.push_back(static_cast<char*>(std::malloc(kPiece)));
        std::memset(pieces.back(), 1, kPiece);
    }
    // Kept, so that the pieces do not free the top of the pool, which the
    // C library would give back by itself.
    char* pFence = static_cast<char*>(std::malloc(kPiece));
    std::memset(pFence, 1, kPiece);
    for (char* pPiece : pieces)
        std::free(pPiece);
    const size_t freed = FreePageGiveBack::ResidentFreeBytes();
    EXPECT_GE(freed, before + 32 * kMB);
    malloc_trim(0);
    EXPECT_LE(FreePageGiveBack::ResidentFreeBytes(), freed - 32 * kMB);
    std::free(pFence);
}

// Records kept while short-lived data came and went between them hold the
// pages they lie on, which no give-back reaches; renewed first, they let them
// go. Where the short-lived blocks were of the records' own size, a single
// copy would take their places again, between the old records, and hold the
// same pages. Only while their owner lives is a renewal asked of it, twice per
// give-back.
TEST(FreePageGiveBackTest, RenewedRecordsLetTheirOldPagesGo)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's pools and their give-back";
#endif
    using Records = std::vector<std::unique_ptr<std::string>>;
    struct Case
    {
        const char* what;
        size_t records;
        size_t passing;  // bytes of a short-lived block made before each record
        size_t freed;    // at least this much lies free and resident, and goes back
    };
    const Case cases[] = {
        {"pages", 8192, 4000, 24 * kMB},
        {"record-sized gaps", 262144, 40, 10 * kMB},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Records records;
        std::vector<char*> passing;
        for (size_t i = 0; i < c.records; ++i)
        {
            passing.push_back(static_cast<char*>(std::malloc(c.passing)));
            std::memset(passing.back(), 1, c.passing);
            records.push_back(std::make_unique<std::string>(40, static_cast<char>('a' + i % 26)));
        }
        char* pFence = static_cast<char*>(std::malloc(c.passing));
        std::memset(pFence, 1, c.passing);
        for (char* pPassing : passing)
            std::free(pPassing);
        std::vector<char*>().swap(passing);

        int renewals = 0;
        {
            QObject owner;
            FreePageGiveBack::GiveBack();
            const size_t held = FreePageGiveBack::ResidentFreeBytes();
            EXPECT_GE(held, c.freed);
            RecordRenewal::Add(&owner, [&records, &renewals] {
                ++renewals;
                Records renewed;
                renewed.reserve(records.size());
                for (const auto& pRecord : records)
                    renewed.push_back(std::make_unique<std::string>(*pRecord));
                records.swap(renewed);
                return std::make_shared<Records>(std::move(renewed));
            });
            FreePageGiveBack::GiveBack();
            EXPECT_EQ(renewals, 2);
            EXPECT_LE(FreePageGiveBack::ResidentFreeBytes() + c.freed, held);
        }
        FreePageGiveBack::GiveBack();
        EXPECT_EQ(renewals, 2);
        for (size_t i = 0; i < c.records; ++i)
            ASSERT_EQ(*records[i], std::string(40, static_cast<char>('a' + i % 26)));
        records.clear();
        std::free(pFence);
    }
}

} // namespace
