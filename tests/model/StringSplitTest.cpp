#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/String.h"

namespace {

// The single-character form keeps empty pieces, except after a final separator.
TEST(StringSplitTest, SplitsAtOneCharacter)
{
    using Pieces = std::vector<std::string>;
    const struct
    {
        const char* text;
        Pieces expected;
    } cases[] = {
        {"a/b", {"a", "b"}},
        {"/a//b/", {"", "a", "", "b"}},
        {"abc", {"abc"}},
        {"/", {""}},
        {"a/", {"a"}},
        {"", {}},
        {"//", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, util::String::split(c.text, '/')) << c.text;

    // The string form still drops every empty piece.
    EXPECT_EQ((Pieces{"a", "b"}), util::String::split("/a//b/", "/"));
}

} // namespace
