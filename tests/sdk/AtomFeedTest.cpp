/*
 * Checks the readers that turn Atom text into values, with no service or client involved: dates to
 * fields and back, splitting, and whole feeds, links and persons from parsed XML. Dates are
 * compared as seven integers through Fields. In the feed tests, Load parses into the feed's own
 * document and Feed::Parse then reads from the root element it returns; the entries point into
 * that document, so a new Load invalidates those of the one before.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "DateTimeText.h"
#include "ResponseEntity/EntryLink.h"
#include "ResponseEntity/Feed.h"
#include "ResponseEntity/User.h"
#include "Split.h"

using Trellick::SDK::DateTimeOffset;
using namespace Trellick::SDK::Util;

namespace {

// The offset comes last and is in minutes: "+09:30" gives 9 * 60 + 30 = 570.
std::vector<int> Fields(const DateTimeOffset& value)
{
    return {value.year, value.month, value.day, value.hour, value.minute, value.second, value.offset};
}

struct DateCase
{
    // The separators part the date from the time, and withOffset says whether the text must end in
    // a signed offset. The fields are what must stand in the value afterwards, also when parsing
    // fails.
    const char* text;
    const char* separators;
    bool withOffset;
    bool parsed;
    std::vector<int> fields;
};

TEST(DateTimeTextTest, ParsesTheTextForms)
{
    const std::vector<int> none(7, 0);
    // A fraction of a second is dropped. "Z" is accepted only where no offset is asked for, and
    // then gives 0. The sign covers the whole offset, so "-05:00" gives -300. Too few parts, a
    // part too many, letters among the digits and numbers too large for a field are refused.
    const DateCase cases[] = {
        {"2021-03-04T05:06:07+09:30", "T", true, true, {2021, 3, 4, 5, 6, 7, 570}},
        {"2021-03-04T05:06:07-05:00", "T", true, true, {2021, 3, 4, 5, 6, 7, -300}},
        {"2021-03-04T05:06:07.123+01:00", "T", true, true, {2021, 3, 4, 5, 6, 7, 60}},
        {"2021-03-04T05:06:07.250Z", "T", false, true, {2021, 3, 4, 5, 6, 7, 0}},
        {"2021-03-04T05:06:07Z", "T", true, false, none},
        {"2021-03-04T05:06:07Z", "T", false, true, {2021, 3, 4, 5, 6, 7, 0}},
        {"2021-03-04 05:06:07", " ", false, true, {2021, 3, 4, 5, 6, 7, 0}},
        {"2021-03-04 05:06:07", "T", false, false, none},
        {"2021-03-04T05:06", "T", false, false, none},
        {"2021-03T05:06:07", "T", false, false, none},
        {"2021-03-04T05:06:07T08", "T", false, false, none},
        {"", "T", true, false, none},
        {"xx21-03-04T05:06:07+00:00", "T", true, false, none},
        {"2021-03-04T05:aa:07+00:00", "T", true, false, none},
        {"99999999999-03-04T05:06:07+00:00", "T", true, false, none},
        {"2021-03-04T05:06:07+99999999999:00", "T", true, false, none},
    };
    for (const DateCase& c : cases)
    {
        // Starts from ones, so that the zeros expected after a failure show that the parser
        // cleared the value and left no half-read fields.
        DateTimeOffset value{1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(c.parsed, ParseDateTimeOffset(c.text, value, c.separators, c.withOffset)) << c.text;
        EXPECT_EQ(c.fields, Fields(value)) << c.text;
    }
    DateTimeOffset value{1, 1, 1, 1, 1, 1, 1};
    // A null text fails like an empty one, and clears the value too.
    EXPECT_FALSE(ParseDateTimeOffset(nullptr, value, "T", true));
    EXPECT_EQ(none, Fields(value));
}

TEST(DateTimeTextTest, WritesSignedOffset)
{
    // -330 minutes is minus 5 hours and 30 minutes: the sign is written once, in front, and the
    // minutes carry none of their own. An offset of 0 is written "+00:00" and not "Z", which the
    // reader would refuse when it asks for an offset.
    EXPECT_EQ("2021-03-04T05:06:07-05:30", ToDateTimeString({2021, 3, 4, 5, 6, 7, -330}));
    EXPECT_EQ("2021-03-04T05:06:07+09:00", ToDateTimeString({2021, 3, 4, 5, 6, 7, 540}));
    EXPECT_EQ("2021-03-04T05:06:07+00:00", ToDateTimeString({2021, 3, 4, 5, 6, 7, 0}));

    // What is written reads back the same.
    DateTimeOffset value;
    // -90 is written "-01:30"; reading it back as -90 needs the sign applied to the minutes as
    // well as to the hour, or it would give -30.
    ASSERT_TRUE(ParseDateTimeOffset(ToDateTimeString({1999, 12, 31, 23, 59, 58, -90}).c_str(), value, "T", true));
    EXPECT_EQ((std::vector<int>{1999, 12, 31, 23, 59, 58, -90}), Fields(value));
}

TEST(SplitTest, LeavesOutEmptyPieces)
{
    // Each character of the second argument is a separator by itself. With none given, the text
    // comes back as one piece; a text of separators only gives no pieces.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Split("a--b-", "-"));
    EXPECT_TRUE(Split("---", "-").empty());
    EXPECT_TRUE(Split("", "-").empty());
    EXPECT_EQ((std::vector<std::string>{"a-b"}), Split("a-b", ""));
    EXPECT_EQ((std::vector<std::string>{"05", "06", "07", "01", "00"}), Split("05:06:07+01:00", ":+-"));
}

class FeedTest : public ::testing::Test
{
protected:
    // The document belongs to m_feed, so the elements that the feed keeps live as long as it does.
    // Parsing clears what the document held before.
    tinyxml2::XMLElement* Load(const char* xml)
    {
        EXPECT_EQ(tinyxml2::XML_SUCCESS, m_feed.document.Parse(xml));
        return m_feed.document.FirstChildElement();
    }

    ResponseEntity::Feed m_feed;
};

TEST_F(FeedTest, ReadsHeaderEntriesAndCounts)
{
    // The counts are found by their prefixed names, so the bare totalResults of 99 does not
    // replace 42. A blank before a number is skipped, and text that is no number gives 0. The
    // third link also has rel "next", but the first such link gives the next page.
    tinyxml2::XMLElement* pRoot = Load(
        "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:opensearch='http://a9.com/-/spec/opensearch/1.1/'>"
        "<title>Shots</title><id>urn:shots</id>"
        "<link rel='self' href='page1'/><link rel='next' href='page2'/><link href='x' rel='next'/>"
        "<author><name>crew</name><uri>http://crew</uri><email>e</email></author>"
        "<updated>2021-03-04T05:06:07+09:30</updated>"
        "<opensearch:totalResults>42</opensearch:totalResults>"
        "<opensearch:startIndex> -3</opensearch:startIndex>"
        "<opensearch:itemsPerPage>abc</opensearch:itemsPerPage>"
        "<totalResults>99</totalResults>"
        "<entry><id>1</id></entry><other/><entry><id>2</id></entry>"
        "</feed>");
    ASSERT_TRUE(m_feed.Parse(pRoot));

    EXPECT_EQ("Shots", m_feed.header.title);
    EXPECT_EQ("urn:shots", m_feed.header.id);
    EXPECT_EQ("crew", m_feed.header.author.name);
    EXPECT_EQ("http://crew", m_feed.header.author.uri);
    EXPECT_EQ((std::vector<int>{2021, 3, 4, 5, 6, 7, 570}), Fields(m_feed.header.updated));
    ASSERT_EQ(3u, m_feed.header.links.size());
    EXPECT_EQ("self", m_feed.header.links[0].rel);
    EXPECT_EQ("page2", m_feed.header.GetNextPageURL());
    EXPECT_EQ(42, m_feed.totalResults);
    EXPECT_EQ(-3, m_feed.startIndex);
    EXPECT_EQ(0, m_feed.itemsPerPage);
    ASSERT_EQ(2u, m_feed.entries.size());
    // The entries are kept as XML elements, in feed order and without the foreign element between
    // them.
    EXPECT_STREQ("2", m_feed.entries[1]->FirstChildElement("id")->GetText());
}

TEST_F(FeedTest, NextLinkIsCaseSensitive)
{
    // "Next" is not "next": without an exact match the URL is empty, which is the same as having
    // no further page.
    ASSERT_TRUE(m_feed.Parse(Load("<feed><link rel='Next' href='page2'/></feed>")));
    EXPECT_EQ("", m_feed.header.GetNextPageURL());
}

TEST_F(FeedTest, ParseStartsAfresh)
{
    ASSERT_TRUE(m_feed.Parse(Load("<feed><title>t</title><link rel='next' href='p'/><entry/>"
                                  "<opensearch:totalResults>5</opensearch:totalResults>"
                                  "<updated>2021-03-04T05:06:07+00:00</updated></feed>")));
    // The second Load frees the elements of the first feed, so entries kept from it would point to
    // freed memory; Parse has to drop them along with the old header and counts.
    ASSERT_TRUE(m_feed.Parse(Load("<feed/>")));
    EXPECT_EQ("", m_feed.header.title);
    EXPECT_TRUE(m_feed.header.links.empty());
    EXPECT_TRUE(m_feed.entries.empty());
    EXPECT_EQ(0, m_feed.totalResults);
    EXPECT_EQ(std::vector<int>(7, 0), Fields(m_feed.header.updated));
}

TEST_F(FeedTest, EmptyElementsKeepFieldsAndHugeCountsAreClamped)
{
    // An empty title has no text and so leaves "first" in place. A count beyond the range of int
    // becomes its largest value, and a date that does not read gives zeros.
    ASSERT_TRUE(m_feed.Parse(Load("<feed><title>first</title><title/>"
                                  "<opensearch:totalResults>99999999999999</opensearch:totalResults>"
                                  "<updated>garbage</updated></feed>")));
    EXPECT_EQ("first", m_feed.header.title);
    EXPECT_EQ(2147483647, m_feed.totalResults);
    EXPECT_EQ(std::vector<int>(7, 0), Fields(m_feed.header.updated));
}

TEST(EntryReadersTest, ReadLinkAttributesAndPerson)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(tinyxml2::XML_SUCCESS,
              document.Parse("<entry><link rel='alternate' type='video/mp4' src='s' href='h' length='9'/>"
                             "<author><uri>u</uri></author></entry>"));
    // Filled beforehand to show that each field is written: the attributes replace all four here,
    // and below, the missing name is cleared, not left at "old".
    ResponseEntity::EntryLink link{"old", "old", "old", "old"};
    ASSERT_TRUE(link.Parse(document.RootElement()->FirstChildElement("link")));
    EXPECT_EQ("alternate", link.rel);
    EXPECT_EQ("h", link.href);
    EXPECT_EQ("s", link.src);
    EXPECT_EQ("video/mp4", link.type);

    ResponseEntity::User user{"old", "old"};
    ASSERT_TRUE(user.Parse(document.RootElement()->FirstChildElement("author")));
    EXPECT_EQ("", user.name);
    EXPECT_EQ("u", user.uri);
}

} // namespace
