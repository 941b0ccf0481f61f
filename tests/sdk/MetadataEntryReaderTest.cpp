/*
 * Checks how MetadataEntry and MetadataFeed are filled from XML. ReadEntry() parses a text with
 * tinyxml2 and hands the root element to MetadataEntry::Parse(), and WithContent() wraps a
 * fragment so that one part can be tested by itself. The cases cover a full entry, parts whose
 * emptiness rejects an entry, flags and repeated elements. The last test reads a feed, whose
 * Parse() starts at a given child element and runs on over its siblings.
 */
#include <string>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "ResponseEntity/MetadataEntry.h"
#include "ResponseEntity/MetadataFeed.h"

using ResponseEntity::MetadataEntry;
using ResponseEntity::MetadataFeed;

namespace {

// Repeats some elements to show which value wins: of two links and of two memos the last one is
// kept, while both contributors are. The names error and message occur inside Status and also
// directly in summary.
const char kFullEntry[] =
    "<entry xmlns=\"http://www.w3.org/2005/Atom\">"
    "<title>Morning &amp; news</title>"
    "<link rel=\"edit\" href=\"first\"/><link rel=\"alternate\" href=\"second\" src=\"s\" type=\"t\"/>"
    "<id>urn:m:1</id><updated>2024-05-01T09:30:00+09:00</updated><published>2024-04-30T23:00:00-01:30</published>"
    "<author><name>ann</name><uri>u:ann</uri></author>"
    "<contributor><name>bob</name></contributor><contributor><name>cy</name><uri>u:cy</uri></contributor>"
    "<category scheme=\"sc\" term=\"te\" options=\"op\"/>"
    "<content type=\"application/xml\"><Expiration><RecordHours>24</RecordHours><Deadline>2024-06-01</Deadline>"
    "</Expiration><ClipMetadata confirm=\"1\" immediate=\"true\"><MetaName>Meta</MetaName>"
    "<UserClipName>Clip</UserClipName><Access><Creator>Cre</Creator></Access>"
    "<Shoot><Shooter>Sho</Shooter><Location><PlaceName>Pl</PlaceName><Altitude>1</Altitude>"
    "<Longitude>2</Longitude><Latitude>3</Latitude></Location></Shoot>"
    "<Scenario><ProgramName>Pro</ProgramName><SceneNo.>4</SceneNo.><TakeNo.>5</TakeNo.></Scenario>"
    "<News><Reporter>Rep</Reporter><Purpose>Pur</Purpose><Object>Obj</Object></News>"
    "<MemoList><Memo><Text>one</Text></Memo><Memo><Text>two</Text></Memo></MemoList></ClipMetadata></content>"
    "<summary><Status><Progress>50</Progress><error>e1</error><message>m1</message></Status>"
    "<Preparing>p</Preparing><Sent>s</Sent><error>e2</error><message>m2</message></summary>"
    "</entry>";

// Parses text and reads its root element as an entry; false also for text
// that is not XML.
bool ReadEntry(const std::string& text, MetadataEntry& entry)
{
    // Entities are decoded, so the title's escaped ampersand reads as &, and whitespace in texts
    // is preserved.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS)
        return false;
    return entry.Parse(document.RootElement());
}

// The title gives the entry one readable child, so a rejection comes from the fragment and not
// from an entry without children.
std::string WithContent(const std::string& content)
{
    return "<entry><title>t</title>" + content + "</entry>";
}

TEST(MetadataEntryReaderTest, EveryPartOfAnEntryIsRead)
{
    MetadataEntry e;
    ASSERT_TRUE(ReadEntry(kFullEntry, e));
    EXPECT_EQ("Morning & news", e.title);
    EXPECT_EQ("second", e.link.href);
    EXPECT_EQ("alternate", e.link.rel);
    EXPECT_EQ("s", e.link.src);
    EXPECT_EQ("t", e.link.type);
    EXPECT_EQ("urn:m:1", e.id);
    EXPECT_EQ(2024, e.updated.year);
    // Offsets are in minutes: +09:00 gives 9 * 60 = 540.
    EXPECT_EQ(540, e.updated.offset);
    // The sign covers hours and minutes together: -01:30 gives -(60 + 30) = -90.
    EXPECT_EQ(-90, e.published.offset);
    EXPECT_EQ("ann", e.author.name);
    EXPECT_EQ("u:ann", e.author.uri);
    ASSERT_EQ(2u, e.contributors.size());
    EXPECT_EQ("bob", e.contributors[0].name);
    EXPECT_EQ("u:cy", e.contributors[1].uri);
    EXPECT_EQ("sc", e.category.scheme);
    EXPECT_EQ("te", e.category.term);
    EXPECT_EQ("op", e.category.options);
    EXPECT_EQ("24", e.content.expiration.recordHours);
    EXPECT_EQ("2024-06-01", e.content.expiration.deadline);
    const ResponseEntity::ClipMetadata& c = e.content.clipMetadata;
    // The text has 1 for confirm and true for immediate; 1 sets a flag, while the word true leaves
    // it false.
    EXPECT_TRUE(c.confirm);
    EXPECT_FALSE(c.immediate);
    EXPECT_EQ("Meta", c.metaName);
    EXPECT_EQ("Clip", c.userClipName);
    EXPECT_EQ("Cre", c.access.creator);
    EXPECT_EQ("Sho", c.shoot.shooter);
    EXPECT_EQ("Pl", c.shoot.location.placeName);
    EXPECT_EQ("1", c.shoot.location.altitude);
    EXPECT_EQ("2", c.shoot.location.longitude);
    EXPECT_EQ("3", c.shoot.location.latitude);
    EXPECT_EQ("Pro", c.scenario.programName);
    EXPECT_EQ("4", c.scenario.sceneNo);
    EXPECT_EQ("5", c.scenario.takeNo);
    EXPECT_EQ("Rep", c.news.reporter);
    EXPECT_EQ("Pur", c.news.purpose);
    EXPECT_EQ("Obj", c.news.object);
    // memoList has a single memo, so the text of the second Memo has overwritten that of the
    // first.
    EXPECT_EQ("two", c.memoList.memo.text);
    EXPECT_EQ("50", e.summary.status.progress);
    EXPECT_EQ("e1", e.summary.status.error);
    EXPECT_EQ("m1", e.summary.status.message);
    EXPECT_EQ("p", e.summary.preparing);
    EXPECT_EQ("s", e.summary.sent);
    // Kept apart from the status's own e1, so reading must go by level and not by name alone.
    EXPECT_EQ("e2", e.summary.error);
    EXPECT_EQ("m2", e.summary.message);
}

// A part without child elements rejects the whole entry; unknown, differently
// cased or prefixed names are skipped.
TEST(MetadataEntryReaderTest, EmptyPartsRejectTheEntry)
{
    const struct
    {
        // Attributes and plain text do not count as child elements: a ClipMetadata with just
        // confirm and an entry with just text are both refused. A MemoList with an unknown child
        // passes, because having a child element is what matters there.
        std::string text;
        // Times that cannot be read do not reject an entry: the last row is accepted although
        // neither of its dates is valid.
        bool read;
    } cases[] = {
        {"<entry/>", false},
        {"<entry>text only</entry>", false},
        {"<feed><title>t</title></feed>", false},
        {"<entry><unknown/></entry>", true},
        {WithContent(""), true},
        {WithContent("<content type=\"application/xml\"/>"), false},
        {WithContent("<content><Expiration/></content>"), false},
        {WithContent("<content><ClipMetadata confirm=\"1\"/></content>"), false},
        {WithContent("<content><ClipMetadata><Access/></ClipMetadata></content>"), false},
        {WithContent("<content><ClipMetadata><Shoot><Location/></Shoot></ClipMetadata></content>"), false},
        {WithContent("<content><ClipMetadata><Scenario/></ClipMetadata></content>"), false},
        {WithContent("<content><ClipMetadata><News/></ClipMetadata></content>"), false},
        {WithContent("<content><ClipMetadata><MemoList/></ClipMetadata></content>"), false},
        {WithContent("<content><ClipMetadata><MemoList><Memo/></MemoList></ClipMetadata></content>"), false},
        {WithContent("<content><ClipMetadata><MemoList><Other/></MemoList></ClipMetadata></content>"), true},
        {WithContent("<summary/>"), false},
        {WithContent("<summary><Status/></summary>"), false},
        {WithContent("<summary><Sent>x</Sent></summary>"), true},
        {WithContent("<Content/><SUMMARY/><atom:summary/>"), true},
        {WithContent("<updated>yesterday</updated><published>2024-13-99</published>"), true},
    };
    for (const auto& c : cases)
    {
        MetadataEntry entry;
        EXPECT_EQ(c.read, ReadEntry(c.text, entry)) << c.text;
    }
}

TEST(MetadataEntryReaderTest, FlagsAndTextsFollowTheirRules)
{
    const struct
    {
        const char* attributes;
        bool confirm;
        bool immediate;
    } flags[] = {
        {"confirm=\"1\" immediate=\"1\"", true, true},
        {"confirm=\"true\" immediate=\"0\"", false, false},
        {"confirm=\"\"", false, false},
        {"", false, false},
    };
    for (const auto& f : flags)
    {
        MetadataEntry entry;
        // The empty MetaName is needed, since a ClipMetadata without child elements would reject
        // the entry before the flags could be checked. An empty text element is itself accepted.
        ASSERT_TRUE(ReadEntry(WithContent(std::string("<content><ClipMetadata ") + f.attributes +
                                          "><MetaName/></ClipMetadata></content>"),
                              entry))
            << f.attributes;
        EXPECT_EQ(f.confirm, entry.content.clipMetadata.confirm) << f.attributes;
        EXPECT_EQ(f.immediate, entry.content.clipMetadata.immediate) << f.attributes;
    }

    MetadataEntry entry;
    ASSERT_TRUE(ReadEntry("<entry><title/><id>x</id><content><ClipMetadata><MemoList><Memo><Text>a</Text></Memo>"
                          "<Memo><Text/></Memo></MemoList></ClipMetadata></content></entry>",
                          entry));
    EXPECT_EQ("", entry.title);
    // The empty Text of the second memo replaces the a of the first; an empty text counts as a
    // value.
    EXPECT_EQ("", entry.content.clipMetadata.memoList.memo.text);
    EXPECT_EQ(0, entry.updated.year);
}

TEST(MetadataEntryReaderTest, FeedGroupIsReadFromTheGivenElementOn)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The updated element stands behind the entries, so a reading that starts at an entry still
    // finds it.
    ASSERT_EQ(tinyxml2::XML_SUCCESS,
              document.Parse("<feed><title>F</title><link rel=\"self\" href=\"h1\"/><link rel=\"next\" href=\"h2\"/>"
                             "<author><name>svc</name></author><id>fid</id>"
                             "<entry><title>e1</title></entry><entry><title>e2</title></entry>"
                             "<entry><title>e3</title></entry><updated>2024-01-02T03:04:05+00:00</updated></feed>"));
    // Parse() takes the first child to read, not the feed element itself.
    tinyxml2::XMLElement* pFirst = document.RootElement()->FirstChildElement();

    MetadataFeed feed;
    ASSERT_TRUE(feed.Parse(pFirst));
    EXPECT_EQ("F", feed.title);
    ASSERT_EQ(2u, feed.links.size());
    EXPECT_EQ("next", feed.links[1].rel);
    EXPECT_EQ("svc", feed.author.name);
    EXPECT_EQ("fid", feed.id);
    EXPECT_EQ(3, feed.updated.hour);
    ASSERT_EQ(3u, feed.entries.size());
    EXPECT_EQ("e3", feed.entries[2].title);

    tinyxml2::XMLElement* pSecond = document.RootElement()->FirstChildElement("entry")->NextSiblingElement("entry");
    // The same feed object is used again from the second entry on: the earlier title and entries
    // must be gone, which leaves e2 and e3.
    ASSERT_TRUE(feed.Parse(pSecond));
    EXPECT_EQ("", feed.title);
    ASSERT_EQ(2u, feed.entries.size());
    EXPECT_EQ("e2", feed.entries[0].title);
    EXPECT_EQ(2024, feed.updated.year);

    // An empty summary makes e2 unreadable, and one unreadable entry fails the whole feed. The
    // document owns the new element.
    pSecond->InsertEndChild(document.NewElement("summary"));
    EXPECT_FALSE(feed.Parse(pFirst));

    // Null means there is nothing to read: the call succeeds and leaves the feed without entries
    // or links from earlier calls.
    EXPECT_TRUE(feed.Parse(nullptr));
    EXPECT_TRUE(feed.entries.empty());
    EXPECT_TRUE(feed.links.empty());
}

} // namespace
