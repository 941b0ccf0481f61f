/*
 * Runs a table of page texts through the splitter and checks both halves of each result. Entries
 * come back as offset and length pairs into the input, while the rest is a string of its own. The
 * rows cover nesting depth, look-alike names, markup hidden in comments or quoted values, and
 * input that is cut short or holds no markup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Util/FeedSplitter.h"

using Trellick::SDK::Util::FeedSplitter;

namespace {

// The entry elements among the root's children are cut out of a page's text
// as an XML parser sees them; everything else stays in the rest, in order.
TEST(FeedSplitter, CutsTheRootsEntryChildrenAsAParserSeesThem)
{
    const struct
    {
        const char* name;
        std::string text;
        // The exact source text of each cut entry, in page order, spacing and quotes unchanged.
        std::vector<std::string> entries;
        // The input with those entries taken out; where none is cut it equals the input.
        std::string rest;
    } cases[] = {
        {"entries between the feed's own elements",
         "<?xml version='1.0'?><feed><title>T</title><entry><title>1</title></entry><link rel='next' href='n'/>"
         "<entry a='1'><x/></entry></feed>",
         {"<entry><title>1</title></entry>", "<entry a='1'><x/></entry>"},
         "<?xml version='1.0'?><feed><title>T</title><link rel='next' href='n'/></feed>"},
        {"an empty entry", "<feed><entry/><entry /></feed>", {"<entry/>", "<entry />"}, "<feed></feed>"},
        {"an entry inside an entry is part of it", "<feed><entry><entry>x</entry></entry></feed>",
         {"<entry><entry>x</entry></entry>"}, "<feed></feed>"},
        {"entries deeper down stay", "<feed><group><entry>x</entry></group></feed>", {},
         "<feed><group><entry>x</entry></group></feed>"},
        {"names that only begin with entry", "<feed><entryList/><entry-x>1</entry-x><atom:entry>2</atom:entry></feed>",
         {}, "<feed><entryList/><entry-x>1</entry-x><atom:entry>2</atom:entry></feed>"},
        {"markup in comments, character data and quoted values",
         "<feed><!-- <entry> --><entry t='a>b' u=\"</entry>\"><![CDATA[</entry><entry>]]></entry><?p <entry>?></feed>",
         {"<entry t='a>b' u=\"</entry>\"><![CDATA[</entry><entry>]]></entry>"},
         "<feed><!-- <entry> --><?p <entry>?></feed>"},
        {"the root itself is no entry of its own", "<entry><entry>1</entry></entry>", {"<entry>1</entry>"},
         "<entry></entry>"},
        {"an entry never closed stays in the rest", "<feed><entry><title>1</title>", {},
         "<feed><entry><title>1</title>"},
        {"no markup at all", "garbage", {}, "garbage"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FeedSplitter::Pieces pieces = FeedSplitter::Split(c.text.data(), c.text.size());
        std::vector<std::string> entries;
        // The pairs are resolved against the same text that was split. In "<feed><entry/><entry
        // /></feed>" they are (6, 8) and (14, 9), which leaves "<feed></feed>" as the rest.
        for (const auto& entry : pieces.entries)
            entries.push_back(c.text.substr(entry.first, entry.second));
        // Comparing whole vectors also catches a missing, extra or reordered entry.
        EXPECT_EQ(c.entries, entries);
        EXPECT_EQ(c.rest, pieces.rest);
    }
}

} // namespace
