/*
 * Tests users in their three forms: XML text, the plain ResponseEntity structures, and the element
 * objects that callers of the SDK see. Reading goes from XML through UserEntry::Parse to
 * UserEntryConversion::Append, which adds an element to a list; writing goes through Save and
 * stops at XML. The first tests cover the elements alone, then come role codes, time zone and note
 * texts, then reading, writing and a round trip. Helpers at the top build, parse and print
 * documents, and tables of cases name the failing one in the message.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "ResponseEntity/UserEntry.h"
#include "ResponseEntity/VCard.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IUserEntryElement.h"
#include "Trellick/SDK/IUserNoteItemElement.h"
#include "Trellick/SDK/IUserRoleElement.h"
#include "User/UserEntryConversion.h"
#include "User/UserEntryElement.h"
#include "User/UserEntryElementList.h"
#include "User/UserNoteItemElement.h"
#include "User/UserNoteItemElementList.h"
#include "User/UserRoleElement.h"
#include "User/UserRoleElementList.h"
#include "User/UserRoleTypeText.h"
#include "User/UserVCardElement.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// Makes an element of class T without a parent. As a template it gives one plain function pointer
// per class, which the table of classes below stores.
template <class T>
ComPtr<IDataElement> Make()
{
    return ComPtr<IDataElement>((new T(nullptr))->AsElement());
}

// The vCard's printed "content" element after Save, and Save's answer.
std::pair<bool, std::string> SaveCard(const ResponseEntity::VCard& card)
{
    tinyxml2::XMLDocument document;
    // The document owns the element from here on, so nothing has to be deleted; inserting it makes
    // it part of what is printed.
    tinyxml2::XMLElement* pContent = document.NewElement("content");
    document.InsertEndChild(pContent);
    const bool saved = card.Save(pContent);
    // The compact form, without line breaks or indents, lets a test compare the whole text
    // exactly.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    return {saved, printer.CStr()};
}

// A user entry read from XML text (the first element of the text).
struct ReadEntry
{
    explicit ReadEntry(const std::string& xml)
    {
        // Reports XML that is malformed in the test itself, apart from an entry that is well
        // formed but does not read, which shows as parsed being false.
        EXPECT_EQ(tinyxml2::XML_SUCCESS, document.Parse(xml.c_str())) << xml;
        parsed = entry.Parse(document.RootElement());
    }

    // Entities are decoded and blanks kept, so the entry's own parsing has to deal with blanks
    // such as those around the role codes.
    tinyxml2::XMLDocument document{true, tinyxml2::PRESERVE_WHITESPACE};
    ResponseEntity::UserEntry entry;
    bool parsed = false;
};

// Has neither id nor date: reading does not ask for them, whereas Save refuses an entry without
// them.
std::string Entry(const std::string& card, const std::string& contentType = "xhtml")
{
    return "<entry><title>alice</title><content type=\"" + contentType + "\">" + card + "</content></entry>";
}

// Checks for seven classes that the type code is right, that the class hands out its own
// interface, and that it refuses a foreign one.
TEST(UserElementTest, ClassesAnswerTheirTypeAndInterfaces)
{
    const struct
    {
        const char* name;
        ComPtr<IDataElement> (*make)();
        const GUID& iid;
        int typeCode;
    } classes[] = {
        {"UserEntryElement", Make<UserEntryElement>, IID_IUserEntryElement, 1},
        {"UserEntryElementList", Make<UserEntryElementList>, IID_IDataElementList, 2},
        {"UserVCardElement", Make<UserVCardElement>, IID_IUserVCardElement, 3},
        {"UserRoleElement", Make<UserRoleElement>, IID_IUserRoleElement, 4},
        {"UserRoleElementList", Make<UserRoleElementList>, IID_IDataElementList, 5},
        {"UserNoteItemElement", Make<UserNoteItemElement>, IID_IUserNoteItemElement, 6},
        {"UserNoteItemElementList", Make<UserNoteItemElementList>, IID_IDataElementList, 7},
    };
    for (const auto& c : classes)
    {
        ComPtr<IDataElement> pElement = c.make();
        EXPECT_EQ(c.typeCode, static_cast<int>(pElement->GetElementType())) << c.name;
        EXPECT_STREQ("", pElement->GetElementName()) << c.name;
        EXPECT_EQ(nullptr, pElement->GetParentElement()) << c.name;

        // Whatever interface is asked for, the result is used as an IDataElement, so that
        // interface has to begin with IDataElement's methods.
        IDataElement* pOwn = nullptr;
        ASSERT_EQ(S_OK, pElement->QueryInterface(c.iid, reinterpret_cast<void**>(&pOwn))) << c.name;
        EXPECT_EQ(c.typeCode, static_cast<int>(pOwn->GetElementType())) << c.name;
        // QueryInterface has added a reference, and a raw pointer does not give it back by itself.
        pOwn->Release();
        // Starts as a non-null value, so that the null check below proves that the refusal has
        // cleared it.
        void* pOther = &pOther;
        EXPECT_EQ(E_NOINTERFACE, pElement->QueryInterface(IID_IEntryLinkElement, &pOther)) << c.name;
        EXPECT_EQ(nullptr, pOther) << c.name;
    }
}

TEST(UserElementTest, FreshEntryAndVCardAreEmpty)
{
    ComPtr<IUserEntryElement> pEntry(new UserEntryElement(nullptr));
    EXPECT_STREQ("", pEntry->GetTitle());
    EXPECT_STREQ("", pEntry->GetID());
    EXPECT_EQ(0, pEntry->GetLinkList()->GetElementCount());
    // The code of the list of links; like the codes 1 to 7 above it is a value of DataElementType.
    EXPECT_EQ(25, static_cast<int>(pEntry->GetLinkList()->GetElementType()));
    EXPECT_EQ(nullptr, pEntry->GetAuthor());
    EXPECT_EQ(nullptr, pEntry->GetVCard());
    const DateTimeOffset updated = pEntry->GetUpdated();
    // A date that was not set has 0 in its seven fields, checked here as one sum.
    EXPECT_EQ(0, updated.year + updated.month + updated.day + updated.hour + updated.minute + updated.second +
                     updated.offset);

    ComPtr<IUserVCardElement> pVCard(new UserVCardElement(nullptr));
    for (const char* text : {pVCard->GetUserID(), pVCard->GetFamilyName(), pVCard->GetGivenName(),
                             pVCard->GetCompany(), pVCard->GetTitle(), pVCard->GetEmail(), pVCard->GetLanguage()})
        EXPECT_STREQ("", text);
    EXPECT_EQ(0, pVCard->GetTimeZone());
    EXPECT_EQ(0, pVCard->GetRoleList()->GetElementCount());
    EXPECT_EQ(0, pVCard->GetNote()->GetElementCount());
    EXPECT_EQ(E_POINTER, pVCard->SetEmail(nullptr));
    ASSERT_EQ(S_OK, pVCard->SetEmail("a@b"));
    // The second refusal comes after a value was set, to show that a null does not erase it.
    EXPECT_EQ(E_POINTER, pVCard->SetEmail(nullptr));
    EXPECT_STREQ("a@b", pVCard->GetEmail());

    // The owned lists make items of their own class, with the list as parent.
    ComPtr<IUserRoleElement> pRole;
    ASSERT_EQ(S_OK, pVCard->GetRoleList()->InsertElement(-1, IID_IUserRoleElement, reinterpret_cast<void**>(&pRole)));
    ASSERT_NE(nullptr, pRole->GetParentElement());
    EXPECT_EQ(DataElementType::UserRoleList, pRole->GetParentElement()->GetElementType());
    EXPECT_EQ(UserRoleType::None, pRole->GetRole());
    ComPtr<IUserNoteItemElement> pItem;
    ASSERT_EQ(S_OK, pVCard->GetNote()->InsertElement(-1, IID_IUserNoteItemElement, reinterpret_cast<void**>(&pItem)));
    EXPECT_STREQ("", pItem->GetName());
    EXPECT_STREQ("", pItem->GetValue());
}

TEST(UserElementTest, AuthorIsEnsureOnlyAndVCardIsUsual)
{
    ComPtr<IUserEntryElement> pEntry(new UserEntryElement(nullptr));
    // The author may be created without asking for the pointer, while CreateVCard below refuses a
    // null. S_FALSE on a second call means that the child was there already.
    EXPECT_EQ(S_OK, pEntry->CreateAuthor(nullptr));
    ASSERT_NE(nullptr, pEntry->GetAuthor());
    EXPECT_EQ(S_FALSE, pEntry->CreateAuthor(nullptr));
    // AsElement gives the entry's own IDataElement pointer, which is the one the child has to name
    // as its parent.
    EXPECT_EQ(static_cast<IDataElement*>(static_cast<UserEntryElement*>(pEntry.Get())->AsElement()),
              pEntry->GetAuthor()->GetParentElement());

    EXPECT_EQ(E_POINTER, pEntry->CreateVCard(nullptr));
    // The refused call must not leave a vCard behind.
    EXPECT_EQ(nullptr, pEntry->GetVCard());
    ComPtr<IUserVCardElement> pFirst;
    ASSERT_EQ(S_OK, pEntry->CreateVCard(&pFirst));
    pFirst->SetUserID("alice");
    ComPtr<IUserVCardElement> pSecond;
    // The second call hands out the existing vCard and does not reset it, as the user ID set
    // through the first pointer shows.
    ASSERT_EQ(S_FALSE, pEntry->CreateVCard(&pSecond));
    EXPECT_EQ(pFirst.Get(), pSecond.Get());
    EXPECT_STREQ("alice", pSecond->GetUserID());

    // A deleted child that the caller still holds keeps its values.
    EXPECT_EQ(S_OK, pEntry->DeleteVCard());
    EXPECT_EQ(nullptr, pEntry->GetVCard());
    EXPECT_STREQ("alice", pFirst->GetUserID());
    EXPECT_EQ(S_FALSE, pEntry->DeleteVCard());
    ComPtr<IUserVCardElement> pNew;
    // S_OK and the empty user ID show that this is a new vCard and not the deleted one, which
    // pFirst still holds.
    ASSERT_EQ(S_OK, pEntry->CreateVCard(&pNew));
    EXPECT_STREQ("", pNew->GetUserID());
    EXPECT_EQ(S_OK, pEntry->DeleteAuthor());
    EXPECT_EQ(S_FALSE, pEntry->DeleteAuthor());

    DateTimeOffset date;
    date.year = 2024;
    pEntry->SetUpdated(date);
    EXPECT_EQ(2024, pEntry->GetUpdated().year);
}

TEST(UserRoleTypeTextTest, CodesConvertBothWays)
{
    // The position gives the number: "FTP" is 1, "MCC" is 3, "BCC+" is 12 and "CCA" is 26. A code
    // added in the middle would shift the numbers after it.
    const char* const codes[] = {"FTP", "ZDL", "MCC", "MCA", "MGC", "MGA", "MUC",  "MUA", "ADC",
                                 "ADA", "BCC", "BCC+", "BCA", "ECC", "ECC+", "ECA", "EM",  "EMC",
                                 "EMA", "EP",  "EPC", "EPA", "LSS", "LSA",  "CCC", "CCA"};
    for (int value = 1; value <= 26; ++value)
    {
        EXPECT_STREQ(codes[value - 1], Util::ToUserRoleTypeString(static_cast<UserRoleType>(value)));
        EXPECT_EQ(value, static_cast<int>(Util::ToUserRoleType(codes[value - 1])));
    }
    // Letter case does not matter when reading a code.
    EXPECT_EQ(UserRoleType::BCCPlus, Util::ToUserRoleType("bcc+"));
    EXPECT_EQ(UserRoleType::EM, Util::ToUserRoleType("em"));
    // The whole text has to match: a blank at the end, a second plus or just the first letter of a
    // code gives None.
    for (const char* unknown : {"XYZ", "", "FTP ", "BCC++", "E"})
        EXPECT_EQ(UserRoleType::None, Util::ToUserRoleType(unknown)) << unknown;
    EXPECT_EQ(UserRoleType::None, Util::ToUserRoleType(nullptr));
    // Numbers outside 1 to 26 give an empty text and not a null pointer.
    for (int value : {0, 27, -1, 1000})
        EXPECT_STREQ("", Util::ToUserRoleTypeString(static_cast<UserRoleType>(value))) << value;
}

// The result is in minutes and the sign covers both parts: "-05:30" is -(5 * 60 + 30) = -330, and
// "-00:45" is -45 although its hour is 0. A text may start with a blank in place of the sign, so "
// 05:45" is 345.
TEST(VCardTest, TimeZoneAndNoteTexts)
{
    const struct
    {
        const char* text;
        int minutes;
    } zones[] = {
        {"+09:00", 540}, {"-05:30", -330}, {"-00:45", -45}, {"+00:00", 0}, {"-00:01", -1}, {" 05:45", 345},
        // Texts of another shape keep time zone 0.
        {"", 0}, {"0900", 0}, {"+09", 0}, {"ab:cd", 0}, {"+09:", 0}, {":30", 0}, {"99999999999999:00", 0},
    };
    for (const auto& z : zones)
        EXPECT_EQ(z.minutes, ResponseEntity::VCard::ToTimeZone(z.text)) << z.text;

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Items are split at ";" and then at "=", and the blank in front of "floor" is dropped.
    EXPECT_EQ((Pairs{{"dept", "news"}, {"floor", "3"}}), ResponseEntity::VCard::GetNote("dept=news; floor=3"));
    // Just one item has the form name=value. "a=b=c" has two equals signs, "plain" has none, "=x"
    // lacks the name, and the empty items between semicolons are skipped.
    EXPECT_EQ((Pairs{{"b", "2"}}), ResponseEntity::VCard::GetNote("a=b=c;plain;b=2;=x;;"));
    EXPECT_EQ(Pairs{}, ResponseEntity::VCard::GetNote(""));
}

TEST(VCardTest, EntryIsReadWithItsVCard)
{
    // Mixes parts that count with parts that reading has to pass over: a paragraph, a span, a div
    // without a class, one with an unknown class, and an unknown element at the end.
    ReadEntry read(
        "<entry><title>first</title><title/><id>urn:1</id>"
        "<link rel=\"self\" href=\"h1\"/><link rel=\"edit\" href=\"h2\" src=\"s\" type=\"t\"/>"
        "<author><name>admin</name><uri>u</uri></author><updated>2024-03-05T09:07:02+09:00</updated>"
        "<content type=\"xhtml\"><p>intro</p>"
        "<div class=\"vcard\"><span>x</span><div>no class</div><div class=\"fn\">alice</div>"
        "<div class=\"n\"><p/><div class=\"family-name\">Smith</div><div class=\"given-name\">Alice</div></div>"
        "<div class=\"org\">acme</div><div class=\"role\"> ftp,MCC ,,bcc+</div><div class=\"title\">Boss</div>"
        "<div class=\"email\">a@acme</div><div class=\"note\">dept=news; floor=3</div>"
        "<div class=\"tz\">-05:30</div><div class=\"lang\">en</div><div class=\"other\">?</div></div>"
        "<div class=\"vcard\"><div class=\"email\">second@acme</div></div>"
        "</content><unknown/></entry>");
    ASSERT_TRUE(read.parsed);
    const ResponseEntity::UserEntry& e = read.entry;
    EXPECT_EQ("first", e.title) << "a title without text keeps the earlier one";
    EXPECT_EQ("urn:1", e.id);
    ASSERT_EQ(2u, e.links.size());
    EXPECT_EQ("edit", e.links[1].rel);
    EXPECT_EQ("s", e.links[1].src);
    EXPECT_EQ("admin", e.author.name);
    EXPECT_EQ(2024, e.updated.year);
    // The offset is kept in minutes: +09:00 is 9 * 60 = 540.
    EXPECT_EQ(540, e.updated.offset);
    // The second vcard div holds just an email, so the other values still come from the first one.
    EXPECT_EQ("alice", e.content.formattedName);
    EXPECT_EQ("Smith", e.content.familyName);
    EXPECT_EQ("Alice", e.content.givenName);
    EXPECT_EQ("acme", e.content.organization);
    // " ftp,MCC ,,bcc+" is split at the commas, blanks are trimmed and the empty code is dropped;
    // the letter case stays as written.
    EXPECT_EQ((std::vector<std::string>{"ftp", "MCC", "bcc+"}), e.content.roles);
    EXPECT_EQ("Boss", e.content.title);
    EXPECT_EQ("second@acme", e.content.email) << "a later vcard div overwrites";
    EXPECT_EQ(2u, e.content.notes.size());
    EXPECT_EQ(-330, e.content.timeZone);
    EXPECT_EQ("en", e.content.language);

    // Into elements: the roles convert, an unknown code becomes role 0.
    ComPtr<IDataElementList> pList(new UserEntryElementList(nullptr));
    // A copy, since e refers to the entry as it was read, and the unknown role is to be added for
    // the conversion alone.
    ResponseEntity::UserEntry withUnknown = e;
    withUnknown.content.roles.push_back("XYZ");
    UserEntryConversion::Append(pList, withUnknown);
    ComPtr<IUserEntryElement> pEntry;
    ASSERT_EQ(S_OK, pList->GetElement(0)->QueryInterface(IID_IUserEntryElement, reinterpret_cast<void**>(&pEntry)));
    EXPECT_STREQ("first", pEntry->GetTitle());
    ASSERT_EQ(2, pEntry->GetLinkList()->GetElementCount());
    EXPECT_STREQ("u", pEntry->GetAuthor()->GetURI());
    IUserVCardElement* pVCard = pEntry->GetVCard();
    ASSERT_NE(nullptr, pVCard);
    EXPECT_STREQ("acme", pVCard->GetCompany());
    EXPECT_EQ(-330, pVCard->GetTimeZone());
    // "ftp", "MCC", "bcc+" and the added "XYZ". The unknown code is kept as 0 and not left out, so
    // the list has four elements.
    const int expectedRoles[] = {1, 3, 12, 0};
    ASSERT_EQ(4, pVCard->GetRoleList()->GetElementCount());
    for (int i = 0; i < 4; ++i)
    {
        ComPtr<IUserRoleElement> pRole;
        pVCard->GetRoleList()->GetElement(i)->QueryInterface(IID_IUserRoleElement, reinterpret_cast<void**>(&pRole));
        EXPECT_EQ(expectedRoles[i], static_cast<int>(pRole->GetRole()));
    }
    // Notes keep their order, so index 1 is the second pair of the text.
    ComPtr<IUserNoteItemElement> pItem;
    pVCard->GetNote()->GetElement(1)->QueryInterface(IID_IUserNoteItemElement, reinterpret_cast<void**>(&pItem));
    EXPECT_STREQ("floor", pItem->GetName());
    EXPECT_STREQ("3", pItem->GetValue());
}

TEST(VCardTest, EntriesThatDoNotReadOrHaveNoFormattedName)
{
    // The same wrapper with its default type "xhtml" reads, even with empty content as in the last
    // check, so the type "text" is what fails here.
    EXPECT_FALSE(ReadEntry(Entry("<div class=\"vcard\"><div class=\"fn\">a</div></div>", "text")).parsed);
    EXPECT_FALSE(ReadEntry("<entry><content><div class=\"vcard\"/></content></entry>").parsed);
    EXPECT_FALSE(ReadEntry("<entry/>").parsed);
    EXPECT_FALSE(ReadEntry("<item><title>a</title></item>").parsed);
    EXPECT_TRUE(ReadEntry(Entry("")).parsed);

    // A vCard without "fn" div, and an "fn" div without text, give no VCard child.
    for (const char* card : {"<div class=\"vcard\"><div class=\"email\">x@y</div></div>",
                             "<div class=\"vcard\"><div class=\"fn\">a</div><div class=\"fn\"/></div>"})
    {
        ReadEntry read(Entry(card));
        ASSERT_TRUE(read.parsed) << card;
        // An empty "fn" div clears the name read before it, unlike an empty title element, which
        // leaves the earlier title in place.
        EXPECT_EQ("", read.entry.content.formattedName) << card;
        ComPtr<IDataElementList> pList(new UserEntryElementList(nullptr));
        UserEntryConversion::Append(pList, read.entry);
        ComPtr<IUserEntryElement> pEntry;
        pList->GetElement(0)->QueryInterface(IID_IUserEntryElement, reinterpret_cast<void**>(&pEntry));
        EXPECT_EQ(nullptr, pEntry->GetVCard()) << card;
        // The author is created in each case, with an empty name, although the XML has none; the
        // vCard depends on the formatted name.
        ASSERT_NE(nullptr, pEntry->GetAuthor()) << card;
        EXPECT_STREQ("", pEntry->GetAuthor()->GetName());
    }
}

// The order is fn, n, role, title, email, note, tz, lang. Title and email are left out when empty,
// whereas the others are written as empty divs, and the time zone as +00:00.
TEST(VCardTest, VCardIsWrittenInItsOrder)
{
    const std::string open = "<content type=\"xhtml\"><div class=\"vcard\"><div class=\"fn\">alice</div>";
    const struct
    {
        const char* name;
        // Codes are joined by commas. {"", "FTP"} gives "FTP", while {"FTP", "", "MCC"} gives
        // "FTP,,MCC", which reading would turn back into two codes.
        std::vector<std::string> roles;
        std::vector<std::pair<std::string, std::string>> notes;
        // In minutes, as when read: -1 becomes "-00:01", where the sign has to be written although
        // the hour is 0.
        int timeZone;
        const char* rest; // after the "fn" div
    } cases[] = {
        {"nothing else", {}, {}, 0,
         "<div class=\"n\"/><div class=\"role\"/><div class=\"note\"/><div class=\"tz\">+00:00</div>"
         "<div class=\"lang\"/>"},
        {"empty code in front vanishes", {"", "FTP"}, {}, -1,
         "<div class=\"n\"/><div class=\"role\">FTP</div><div class=\"note\"/><div class=\"tz\">-00:01</div>"
         "<div class=\"lang\"/>"},
        {"empty code in the middle", {"FTP", "", "MCC"}, {{"a", "1"}, {"b", "2"}}, 540,
         "<div class=\"n\"/><div class=\"role\">FTP,,MCC</div><div class=\"note\">a=1;b=2</div>"
         "<div class=\"tz\">+09:00</div><div class=\"lang\"/>"},
    };
    for (const auto& c : cases)
    {
        ResponseEntity::VCard card;
        card.formattedName = "alice";
        card.roles = c.roles;
        card.notes = c.notes;
        card.timeZone = c.timeZone;
        // The organization is read from an "org" div but does not appear in the expected text, so
        // it is lost when a card that was read is saved.
        card.organization = "never written";
        const auto saved = SaveCard(card);
        EXPECT_TRUE(saved.first) << c.name;
        EXPECT_EQ(open + c.rest + "</div></content>", saved.second) << c.name;
    }

    // A card with the optional parts filled in, to show where title and email stand and that "<"
    // and "&" are escaped while the apostrophe stays.
    ResponseEntity::VCard full;
    full.formattedName = "a<b";
    full.familyName = "O'Brien & Co";
    full.givenName = "G";
    full.title = "T";
    full.email = "e@x";
    full.language = "ja";
    full.timeZone = -330;
    EXPECT_EQ("<content type=\"xhtml\"><div class=\"vcard\"><div class=\"fn\">a&lt;b</div>"
              "<div class=\"n\"><div class=\"family-name\">O'Brien &amp; Co</div>"
              "<div class=\"given-name\">G</div></div><div class=\"role\"/><div class=\"title\">T</div>"
              "<div class=\"email\">e@x</div><div class=\"note\"/><div class=\"tz\">-05:30</div>"
              "<div class=\"lang\">ja</div></div></content>",
              SaveCard(full).second);

    // Without formatted name the empty vcard div stays and the save fails.
    ResponseEntity::VCard unnamed;
    // Another value does not make up for the missing formatted name.
    unnamed.email = "e@x";
    EXPECT_EQ(std::make_pair(false, std::string("<content type=\"xhtml\"><div class=\"vcard\"/></content>")),
              SaveCard(unnamed));
}

// Saves an entry, prints it and reads the text again. The values are chosen at the edges:
// characters that XML has to escape, a leap day, and negative offsets.
TEST(VCardTest, WrittenEntryReadsBack)
{
    ResponseEntity::UserEntry entry;
    entry.title = "alice";
    entry.id = "zephrantcreateuser";
    entry.author.name = "admin & co";
    // Year, month, day, hour, minute, second and offset: the last second of a leap day, 90 minutes
    // behind UTC.
    entry.updated = {2024, 2, 29, 23, 59, 59, -90};
    entry.content.formattedName = "alice";
    entry.content.roles = {"MCC", "BCC+"};
    // The characters need escaping in XML but are not the "=" and ";" that separate notes, so the
    // pair comes back unchanged.
    entry.content.notes = {{"k<", "v&"}};
    // One minute below zero is lost if the sign is taken from the hour, which is 0 here.
    entry.content.timeZone = -1;
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* pRoot = document.NewElement("entry");
    document.InsertEndChild(pRoot);
    ASSERT_TRUE(entry.Save(pRoot));
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);

    ReadEntry read(printer.CStr());
    ASSERT_TRUE(read.parsed) << printer.CStr();
    EXPECT_EQ("alice", read.entry.title);
    EXPECT_EQ("admin & co", read.entry.author.name);
    EXPECT_EQ(-90, read.entry.updated.offset);
    EXPECT_EQ(29, read.entry.updated.day);
    EXPECT_EQ(entry.content.roles, read.entry.content.roles);
    EXPECT_EQ(entry.content.notes, read.entry.content.notes);
    EXPECT_EQ(-1, read.entry.content.timeZone);
    EXPECT_EQ(std::string::npos, std::string(printer.CStr()).find("<link")) << "links are never written";
}

TEST(VCardTest, EntryWithMissingPartsIsNotWritten)
{
    // Holds just what Save demands: title, id, a valid date and the formatted name. The author
    // stays empty, so it is not required.
    ResponseEntity::UserEntry valid;
    valid.title = "alice";
    valid.id = "id";
    valid.updated = {2024, 1, 1, 0, 0, 0, 0};
    valid.content.formattedName = "alice";
    const struct
    {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*change)(ResponseEntity::UserEntry&);
    } cases[] = {
        {"no title", [](ResponseEntity::UserEntry& e) { e.title.clear(); }},
        {"no id", [](ResponseEntity::UserEntry& e) { e.id.clear(); }},
        {"year 0", [](ResponseEntity::UserEntry& e) { e.updated.year = 0; }},
        {"month 13", [](ResponseEntity::UserEntry& e) { e.updated.month = 13; }},
        {"day 32", [](ResponseEntity::UserEntry& e) { e.updated.day = 32; }},
        {"hour 24", [](ResponseEntity::UserEntry& e) { e.updated.hour = 24; }},
        {"minute -1", [](ResponseEntity::UserEntry& e) { e.updated.minute = -1; }},
        {"second 60", [](ResponseEntity::UserEntry& e) { e.updated.second = 60; }},
        {"no formatted name", [](ResponseEntity::UserEntry& e) { e.content.formattedName.clear(); }},
    };
    for (const auto& c : cases)
    {
        // A fresh copy per case, so that a failure comes from one change and not from those of
        // earlier cases.
        ResponseEntity::UserEntry entry = valid;
        c.change(entry);
        // A new document as well, since a failed Save can leave parts behind, as the vCard without
        // a name does.
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* pRoot = document.NewElement("entry");
        document.InsertEndChild(pRoot);
        EXPECT_FALSE(entry.Save(pRoot)) << c.name;
    }
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* pRoot = document.NewElement("entry");
    document.InsertEndChild(pRoot);
    // The unchanged entry has to save. Without this check the cases above could all fail for a
    // reason that lies in the shared entry.
    EXPECT_TRUE(valid.Save(pRoot));
}

} // namespace
