#include <gtest/gtest.h>

#include <malloc.h>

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
// fell by that amount below the most seen since the last one.
TEST(FreePageGiveBackTest, GivesBackOnlyWhenMemoryWasLetGo)
{
    static_assert(FreePageGiveBack::kGrowth == 16 * kMB, "the cases below are for 16 MB");
    struct Look
    {
        size_t freeBytes;
        size_t inUse;
        bool due;
        size_t freeAfter; // after the give-back, when due
    };
    const struct
    {
        const char* name;
        std::vector<Look> looks;
    } cases[] = {
        {"little free memory never",
         {{0, 20 * kMB, false, 0}, {1 * kMB, 20 * kMB, false, 0}, {15 * kMB, 20 * kMB, false, 0}}},
        {"a large list let go",
         {{2 * kMB, 90 * kMB, false, 0}, {70 * kMB, 22 * kMB, true, 66 * kMB}, {67 * kMB, 20 * kMB, false, 0}}},
        {"given back stays counted",
         {{40 * kMB, 20 * kMB, true, 38 * kMB},
          {50 * kMB, 20 * kMB, false, 0},
          {53 * kMB, 20 * kMB, false, 0},
          {54 * kMB, 20 * kMB, true, 54 * kMB}}},
        {"taken up again lowers the mark",
         {{40 * kMB, 20 * kMB, true, 40 * kMB},
          {10 * kMB, 50 * kMB, false, 0},
          {25 * kMB, 36 * kMB, false, 0},
          {26 * kMB, 35 * kMB, true, 26 * kMB}}},
        {"a list let go at the top of its pool",
         {{1 * kMB, 20 * kMB, false, 0},
          {1 * kMB, 60 * kMB, false, 0},
          {2 * kMB, 45 * kMB, false, 0},
          {2 * kMB, 44 * kMB, true, 2 * kMB},
          {2 * kMB, 30 * kMB, false, 0}}},
    };
    for (const auto& c : cases)
    {
        FreePageGiveBack giveBack;
        for (size_t i = 0; i < c.looks.size(); ++i)
        {
            const Look& look = c.looks[i];
            EXPECT_EQ(look.due, giveBack.Due(look.freeBytes, look.inUse)) << c.name << ", look " << i;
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
// go. Only while their owner lives is a renewal asked of it.
TEST(FreePageGiveBackTest, RenewedRecordsLetTheirOldPagesGo)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's pools and their give-back";
#endif
    constexpr size_t kRecords = 8192;
    constexpr size_t kPassing = 4000;
    std::vector<std::unique_ptr<std::string>> records;
    std::vector<char*> passing;
    for (size_t i = 0; i < kRecords; ++i)
    {
        passing.push_back(static_cast<char*>(std::malloc(kPassing)));
        std::memset(passing.back(), 1, kPassing);
        records.push_back(std::make_unique<std::string>(40, static_cast<char>('a' + i % 26)));
    }
    char* pFence = static_cast<char*>(std::malloc(kPassing));
    std::memset(pFence, 1, kPassing);
    for (char* pPassing : passing)
        std::free(pPassing);

    int renewals = 0;
    {
        QObject owner;
        FreePageGiveBack::GiveBack();
        const size_t held = FreePageGiveBack::ResidentFreeBytes();
        EXPECT_GE(held, 24 * kMB);
        RecordRenewal::Add(&owner, [&records, &renewals] {
            ++renewals;
            std::vector<std::unique_ptr<std::string>> renewed;
            renewed.reserve(records.size());
            for (const auto& pRecord : records)
                renewed.push_back(std::make_unique<std::string>(*pRecord));
            records.swap(renewed);
        });
        FreePageGiveBack::GiveBack();
        EXPECT_EQ(renewals, 1);
        EXPECT_LE(FreePageGiveBack::ResidentFreeBytes() + 24 * kMB, held);
    }
    FreePageGiveBack::GiveBack();
    EXPECT_EQ(renewals, 1);
    for (size_t i = 0; i < kRecords; ++i)
        ASSERT_EQ(*records[i], std::string(40, static_cast<char>('a' + i % 26)));
    std::free(pFence);
}

} // namespace
