#include <gtest/gtest.h>

#include <cstddef>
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

} // namespace
