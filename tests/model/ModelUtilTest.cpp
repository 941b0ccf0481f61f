/*
 * Checks the text helpers of ModelUtil: reading and writing dates with an offset, splitting text
 * and reading a shot number from a title. Most tests run tables of inputs that include the refused
 * and borderline forms, and so record how lenient each helper is. Dates are also written and read
 * back, and parsed on several threads at once.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ModelUtil.h"

using Trellick::Model::DateTimeOffset;
using Trellick::Model::ModelUtil;

namespace {

// Compares the fields, not the moment in time: 05:00 at offset 0 and 06:00 at offset 60 are
// different here.
bool Same(const DateTimeOffset& a, const DateTimeOffset& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.offset == b.offset;
}

TEST(ModelUtilTest, ParsesTheAcceptedForms)
{
    const struct
    {
        const char* text;
        // The offset is in minutes and its sign covers both parts: +09:00 is 540, and -05:30 is
        // -(5 * 60 + 30) = -330.
        DateTimeOffset expected;
    } cases[] = {
        {"2021-03-04T05:06:07+09:00", {2021, 3, 4, 5, 6, 7, 540}},
        {"2021/03/04 05:06:07", {2021, 3, 4, 5, 6, 7, 0}},
        {"2021-03-04 05:06:07-05:30", {2021, 3, 4, 5, 6, 7, -330}},
        {"2021-03-04T05:06:07Z", {2021, 3, 4, 5, 6, 7, 0}},
        {"2021-03-04T05:06:07.000+01:00", {2021, 3, 4, 5, 6, 7, 60}},
        {"2021-03-04T05:06:07+09", {2021, 3, 4, 5, 6, 7, 0}}, // four time pieces: no offset
        {"2021-13-45T25:61:61", {2021, 13, 45, 25, 61, 61, 0}}, // no range check
    };
    for (const auto& c : cases)
    {
        DateTimeOffset value{};
        EXPECT_TRUE(ModelUtil::ParseDateTimeOffset(c.text, value)) << c.text;
        EXPECT_TRUE(Same(c.expected, value)) << c.text;
    }
}

TEST(ModelUtilTest, RefusedTextLeavesAllZero)
{
    const char* cases[] = {
        nullptr,
        "",
        "2021-03-04",                  // no time part
        "2021-03-04T05:06",            // two time pieces
        "T05:06:07",                   // one part
        "2021-03T05:06:07",            // two date pieces
        "abcd-03-04T05:06:07",         // a piece that is no number
        "2021-03-04T05:06:07+xx:00",   // an offset that is no number
        "99999999999-03-04T05:06:07",  // beyond 32 bits
    };
    for (const char* text : cases)
    {
        // Starts with a nonzero value in every field, so the check below proves that a refused
        // text clears the result rather than leaving it untouched.
        DateTimeOffset value{1, 2, 3, 4, 5, 6, 7};
        EXPECT_FALSE(ModelUtil::ParseDateTimeOffset(text, value)) << (text ? text : "null");
        EXPECT_TRUE(Same(DateTimeOffset{}, value)) << (text ? text : "null");
    }
}

TEST(ModelUtilTest, WritesTextThatReadsBack)
{
    const DateTimeOffset west{2024, 1, 5, 7, 8, 9, -90};
    EXPECT_EQ("2024-01-05 07:08:09", ModelUtil::ToDateTimeOffsetString(west, false));
    EXPECT_EQ("2024-01-05 07:08:09-01:30", ModelUtil::ToDateTimeOffsetString(west, true));
    // The year is padded to four digits, so 999 is written as 0999, and a zero offset is written
    // with a plus sign.
    EXPECT_EQ("0999-12-31 23:59:00+00:00", ModelUtil::ToDateTimeOffsetString({999, 12, 31, 23, 59, 0, 0}, true));

    // The offset has to be written here, since text without one reads back with offset 0 and the
    // west value of -90 would be lost.
    for (const DateTimeOffset& value : {west, DateTimeOffset{2021, 3, 4, 5, 6, 7, 540}, DateTimeOffset{2000, 2, 29, 0, 0, 0, 0}})
    {
        DateTimeOffset back{};
        ASSERT_TRUE(ModelUtil::ParseDateTimeOffset(ModelUtil::ToDateTimeOffsetString(value, true).c_str(), back));
        EXPECT_TRUE(Same(value, back)) << ModelUtil::ToDateTimeOffsetString(value, true);
    }
}

TEST(ModelUtilTest, SplitGivesTheRunsBetweenDelimiters)
{
    // Each character of the second argument is a delimiter by itself. Neighbouring, leading and
    // trailing delimiters give no empty pieces.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), ModelUtil::Split("--a-+b++c-", "-+"));
    EXPECT_EQ((std::vector<std::string>{"abc"}), ModelUtil::Split("abc", ":"));
    EXPECT_TRUE(ModelUtil::Split("", ":").empty());
    EXPECT_TRUE(ModelUtil::Split(":::", ":").empty());
    // Null delimiters leave the text in one piece.
    EXPECT_EQ((std::vector<std::string>{"a:b"}), ModelUtil::Split("a:b", nullptr));
}

TEST(ModelUtilTest, ShotNumberIsTheIntegerAtTheStartOfTheTitle)
{
    const struct
    {
        const char* title;
        bool read;
        // Leading blanks and a sign are accepted and text after the digits is ignored. 2147483648
        // is one more than a 32-bit int can hold, so it is refused rather than wrapped.
        int number;
    } cases[] = {{"0123", true, 123},   {" -7 x", true, -7},         {"42abc", true, 42},
                 {"abc", false, 0},     {"", false, 0},               {nullptr, false, 0},
                 {"2147483648", false, 0}, {"99999999999999999999", false, 0}};
    for (const auto& c : cases)
    {
        int number = 0;
        EXPECT_EQ(c.read, ModelUtil::ReadShotNumber(c.title, number)) << (c.title ? c.title : "(null)");
        // After a refusal only the return value is checked, not what number holds.
        if (c.read)
        {
            EXPECT_EQ(c.number, number) << c.title;
        }
    }
}

TEST(ModelUtilTest, ParsesOnSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // Sized before the threads start and not resized afterwards. Each thread writes only its own
    // element, so no lock is needed.
    std::vector<int> failures(4, 0);
    for (size_t t = 0; t < failures.size(); ++t)
    {
        threads.emplace_back([t, &failures] {
            // Each thread parses a different day, from 2021-03-01 for t = 0 to 2021-03-04 for t =
            // 3, so state shared between calls could show up as another thread's day.
            const std::string text = "2021-03-0" + std::to_string(t + 1) + "T05:06:07+09:00";
            for (int i = 0; i < 2000; ++i)
            {
                DateTimeOffset value{};
                if (!ModelUtil::ParseDateTimeOffset(text.c_str(), value) || value.day != static_cast<int>(t + 1) ||
                    value.offset != 540)
                    ++failures[t];
            }
        });
    }
    // All threads must have ended before the counts are read, and before the vector they refer to
    // is destroyed.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), failures);
}

} // namespace
