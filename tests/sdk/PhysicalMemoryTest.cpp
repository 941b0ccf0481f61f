/*
 * Checks how memory figures are worked out from the text of system tools and of /proc-style files,
 * then whether live readings on this machine are plausible. The parser tests pass fixed text to
 * static functions, so they need no particular platform. A parser that finds no value answers 0,
 * or -1 for the kilobyte fields. The last two tests call the real getters and depend on the
 * running system.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <unistd.h>

#include "util/PhysicalMemory.h"

using util::PhysicalMemory;

namespace {

// vm_stat as macOS prints it; the counted pages add up to 440000.
const char kVmStat[] =
    "Mach Virtual Memory Statistics: (page size of 16384 bytes)\n"
    "Pages free:                                7391.\n"
    "Pages active:                            200000.\n"
    "Pages inactive:                          150000.\n"
    "Pages speculative:                        10000.\n"
    "Pages throttled:                              0.\n"
    "Pages wired down:                        100000.\n"
    "Pages purgeable:                          10000.\n"
    "\"Translation faults\":                 396785543.\n"
    "Pages copy-on-write:                    13329787.\n"
    "File-backed pages:                        60000.\n"
    "Anonymous pages:                         290000.\n"
    "Pages stored in compressor:              161234.\n"
    "Pages occupied by compressor:             50000.\n"
    "Decompressions:                          934515.\n"
    "Swapouts:                                     0.\n";

TEST(PhysicalMemoryParsers, SysctlMemSize)
{
    // 17179869184 bytes are exactly 16384 MB, and one byte less gives 16383, so the remainder is
    // dropped. Blanks, tabs and a carriage return around the pieces do no harm; text without a
    // readable size gives 0.
    const struct
    {
        const char* output;
        uint64_t megabytes;
    } cases[] = {
        {"hw.memsize: 17179869184\n", 16384},
        {" \thw.memsize:\t8589934592\r\n", 8192},
        {"hw.memsize: 17179869183\n", 16383},
        {"", 0},
        {"sysctl: unknown oid 'hw.memsize'\n", 0},   // a colon too many
        {"hw.memsize 17179869184\n", 0},             // no colon
        {"hw.memsize:\n", 0},                        // one piece only
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhysicalMemory::parseTotalSize(c.output), c.megabytes) << c.output;
}

TEST(PhysicalMemoryParsers, VmStatUsesThePageSizeOfTheHeader)
{
    // (wired + active + inactive + speculative + compressor - file-backed - purgeable) pages
    EXPECT_EQ(PhysicalMemory::parseUsedSize(kVmStat), 440000ull * 16384 / (1024 * 1024));

    // Starts at the second line, so no page size is given and 4096 bytes are assumed: 440000 pages
    // are 1718.75 MB, which comes out as 1718.
    const char* pWithoutHeader = std::strchr(kVmStat, '\n') + 1;
    EXPECT_EQ(PhysicalMemory::parseUsedSize(pWithoutHeader), 440000ull * 4096 / (1024 * 1024));

    EXPECT_EQ(PhysicalMemory::parseUsedSize(""), 0u);
    EXPECT_EQ(PhysicalMemory::parseUsedSize("Pages active: 100.\nFile-backed pages: 300.\n"), 0u)
        << "more reclaimable than counted pages must not wrap around";
}

TEST(PhysicalMemoryParsers, TopFindsTheProcessLineBelowTheHeader)
{
    const std::string top =
        "Processes: 512 total, 2 running, 510 sleeping, 2768 threads\n"
        "2024/01/01 12:00:00\n"
        "Load Avg: 1.93, 2.13, 2.32\n"
        "\n"
        "PID    COMMAND       %CPU TIME     #TH  #WQ  #PORT MEM    PURG CMPRS PGRP\n"
        "4242   trellick-lite 0.0  00:01.00 10   2    100   1536K  0B   0B    4242\n"
        "777    other         0.0  00:01.00 10   2    100   2G     0B   0B    777\n";
    // 1536K is 1.5 MB and is rounded up to 2.
    EXPECT_EQ(PhysicalMemory::parseAppMemorySize(top, 4242), 2);
    EXPECT_EQ(PhysicalMemory::parseAppMemorySize(top, 777), 2048);
    EXPECT_EQ(PhysicalMemory::parseAppMemorySize(top, 1), 0);
    EXPECT_EQ(PhysicalMemory::parseAppMemorySize("4242 x 12M\n", 4242), 0) << "no header line";
    // MEM is the second column here and the eighth above, so its place has to come from the
    // header.
    EXPECT_EQ(PhysicalMemory::parseAppMemorySize("PID MEM\n4242\n4242 45M\n", 4242), 45) << "short lines skipped";
}

TEST(PhysicalMemoryParsers, ProcKilobytes)
{
    const std::string meminfo =
        "MemTotal:       24682192 kB\n"
        "MemFree:        23826280 kB\n"
        "MemAvailable:   24292236 kB\n"
        "Broken:         kB\n";
    EXPECT_EQ(PhysicalMemory::parseProcKilobytes(meminfo, "MemTotal"), 24682192);
    EXPECT_EQ(PhysicalMemory::parseProcKilobytes(meminfo, "MemAvailable"), 24292236);
    EXPECT_EQ(PhysicalMemory::parseProcKilobytes(meminfo, "Mem"), -1) << "whole key only";
    // The line has a unit but no number; -1 keeps that apart from a real value of 0 kB.
    EXPECT_EQ(PhysicalMemory::parseProcKilobytes(meminfo, "Broken"), -1);
    EXPECT_EQ(PhysicalMemory::parseProcKilobytes("", "VmRSS"), -1);
    EXPECT_EQ(PhysicalMemory::parseProcKilobytes("Name:\tx\nVmRSS:\t    2056 kB\n", "VmRSS"), 2056);
}

TEST(PhysicalMemoryParsers, MegabytesWithUnit)
{
    // A number without a unit is in bytes, and halves round up: 524288 bytes are 0.5 MB and give
    // 1, 1536K gives 2, while 1535K falls just short of 1.5 MB and gives 1. A sign, an unknown
    // unit, anything after the unit, and words such as inf that C number parsing accepts all give
    // 0.
    const struct
    {
        const char* text;
        uint64_t megabytes;
    } cases[] = {
        {"512", 0}, {"524288", 1}, {"1536K", 2}, {"1535K", 1}, {"12M", 12}, {"2G", 2048},
        {"1T", 1048576}, {"12M+", 0}, {"12X", 0}, {"", 0}, {"M", 0}, {"-5M", 0}, {"inf", 0}, {"nan", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhysicalMemory::getMBSize(c.text), c.megabytes) << c.text;
}

TEST(PhysicalMemoryParsers, ValueBeforeKey)
{
    // The result is the piece just before the one with the key; a key that comes first or is
    // missing gives an empty text.
    EXPECT_EQ(PhysicalMemory::getValueStr("a b c", " ", "c"), "b");
    EXPECT_EQ(PhysicalMemory::getValueStr("a b c", " ", "a"), "");
    EXPECT_EQ(PhysicalMemory::getValueStr("a b c", " ", "z"), "");
    EXPECT_EQ(PhysicalMemory::getValueStr("", " ", ""), "");
    // The last piece is "bytes)", so the key need not match a piece whole.
    EXPECT_EQ(PhysicalMemory::getValueStr(" (page size of 4096 bytes)", " ", "bytes"), "4096");
}

TEST(PhysicalMemory, ReadsThisMachine)
{
    const uint64_t total = PhysicalMemory::getTotalSize();
    ASSERT_GT(total, 0u);
    const uint64_t used = PhysicalMemory::getUsedSize();
    EXPECT_GT(used, 0u);
    EXPECT_LT(used, total);
}

TEST(PhysicalMemory, AppMemoryFollowsTheResidentSize)
{
    const int64_t before = PhysicalMemory::getAppMemorySize();
    ASSERT_GT(before, 0);
    const size_t size = 128u * 1024 * 1024;
    std::unique_ptr<char[]> block(new char[size]);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Fresh memory usually becomes resident only when touched, so one write per page is enough to
    // make the whole block count.
    for (size_t i = 0; i < size; i += static_cast<size_t>(pageSize))
        block[i] = static_cast<char>(i);
    // The 8 MB of slack allow for rounding and for other memory the process gives back meanwhile.
    EXPECT_GE(PhysicalMemory::getAppMemorySize(), before + 120);
    // Reading the block after the measurement keeps it in use until then. The value written there
    // is 0, as the offsets are multiples of the page size and their low byte is 0.
    EXPECT_NE(block[size / 2], 1);
}

} // namespace
