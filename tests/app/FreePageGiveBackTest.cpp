#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FreePageGiveBack.h"

namespace {

constexpr size_t kMB = 1024 * 1024;

// When the free memory of the pools calls for a give-back: only once it grew by
// the set amount above what lay free after the last one, or above the least
// seen since (what was taken up again and freed anew counts).
TEST(FreePageGiveBackTest, GivesBackOnlyWhenFreeMemoryGrewEnough)
{
    static_assert(FreePageGiveBack::kGrowth == 16 * kMB, "the cases below are for 16 MB");
    struct Look
    {
        size_t freeBytes;
        bool due;
        size_t freeAfter; // after the give-back, when due
    };
    const struct
    {
        const char* name;
        std::vector<Look> looks;
    } cases[] = {
        {"little free memory never", {{0, false, 0}, {1 * kMB, false, 0}, {15 * kMB, false, 0}}},
        {"a large list let go", {{2 * kMB, false, 0}, {70 * kMB, true, 66 * kMB}, {67 * kMB, false, 0}}},
        {"given back stays counted",
         {{40 * kMB, true, 38 * kMB}, {50 * kMB, false, 0}, {53 * kMB, false, 0}, {54 * kMB, true, 54 * kMB}}},
        {"taken up again lowers the mark",
         {{40 * kMB, true, 40 * kMB}, {10 * kMB, false, 0}, {25 * kMB, false, 0}, {26 * kMB, true, 26 * kMB}}},
    };
    for (const auto& c : cases)
    {
        FreePageGiveBack giveBack;
        for (size_t i = 0; i < c.looks.size(); ++i)
        {
            const Look& look = c.looks[i];
            EXPECT_EQ(look.due, giveBack.Due(look.freeBytes)) << c.name << ", look " << i;
            if (look.due)
                giveBack.GivenBack(look.freeAfter);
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

} // namespace
