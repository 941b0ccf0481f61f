/*
 * Tests small text helpers at their edges: formatting into a string or a fixed buffer, splitting
 * and trimming. Each check is a plain call with a known answer and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "appfw/AppFrameworkException.h"
#include "util/String.h"

namespace {

TEST(FormatMessage, ReturnsTheCompleteTextAroundTheInitialSize)
{
    // Lengths on both sides of 128, and one far above it, catch a lost last character or a missed
    // second formatting pass.
    for (int length : {0, 127, 128, 129, 1000})
    {
        const std::string expected = std::string(static_cast<size_t>(length), 'a');
        EXPECT_EQ(appfw::AppFrameworkException::FormatMessage("%s", expected.c_str()), expected) << length;
    }
    EXPECT_EQ(appfw::AppFrameworkException::FormatMessage("[0x%08X] %s", 0xA0010102u, "Not open."),
              "[0xA0010102] Not open.");
}

TEST(StringFormat, NeverWritesPastTheBuffer)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    // The size includes the terminator here: 4 leaves room for "ser", and byte 4 must stay
    // untouched.
    util::String::format(buffer, 4, "%s", "server supplied text");
    EXPECT_STREQ(buffer, "ser");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_STREQ(util::String::format(buffer, sizeof(buffer), "%d/%d", 3, 4), "3/4");
}

struct SplitCase
{
    std::string text;
    std::string delimiters;
    std::vector<std::string> pieces;
};

TEST(StringSplit, DropsEmptyPieces)
{
    // Each character of delimiters separates by itself: "a, b" is cut at the comma and at the
    // blank, and the empty piece between them is dropped. Without delimiters the text stays whole.
    const SplitCase cases[] = {
        {",a,,b,", ",", {"a", "b"}},
        {"", ",", {}},
        {"a, b", ", ", {"a", "b"}},
        {"Pages active:   1234.", ":", {"Pages active", "   1234."}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::String::split(c.text, c.delimiters), c.pieces) << c.text;
}

TEST(StringTrim, RemovesTheCharactersAnywhere)
{
    // Blanks inside the text go as well, not just those at the ends. A count of 0 or below, or a
    // null set, removes nothing.
    EXPECT_EQ(util::String::trim(" 1 2 ", " ", 1), "12");
    EXPECT_EQ(util::String::trim(" 1 2 ", " ", 0), " 1 2 ");
    EXPECT_EQ(util::String::trim(" 1 2 ", nullptr, 1), " 1 2 ");
    EXPECT_EQ(util::String::trim(" 1 2 ", " ", -1), " 1 2 ");
    EXPECT_EQ(util::String::trim("\t 17179869184\r\n", " \t\r\n", 4), "17179869184");
    EXPECT_EQ(util::String::trim("1.234.", " .", 1), "1.234.") << "only the first count characters count";
    EXPECT_EQ(util::String::trim(" a.b ", " .", 40), "ab") << "a count past the characters stops at their end";
}

} // namespace
