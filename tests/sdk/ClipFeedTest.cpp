/*
 * Feeds are given to the web service page by page from a script, without a network, and the tests
 * check both what was asked for and what was built from the replies. Serve sets the replies and
 * must come before a read; PagedHttpClient records the requests for Sent. The result codes follow
 * one pattern: S_OK for a feed read to its end, S_FALSE for one that stopped early and keeps what
 * it read, and a failure that leaves the caller's pointer null.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ErrorText.h"
#include "FeedText.h"
#include "PagedHttpClient.h"
#include "RecordingLogManager.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "WebService/WebService.h"
#include "appfw/BaseObject.h"

using namespace Trellick::SDK;

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The clip and clip-file feeds against a scripted client.
class ClipFeedTest : public ::testing::Test
{
protected:
    // May be called again within a test: each call makes a new client, so the script starts at its
    // first page and Sent counts from zero.
    void Serve(std::vector<PagedHttpClient::Page> pages)
    {
        m_pClient = new PagedHttpClient(std::move(pages));
        NetworkSettings settings;
        // The ending slash matters for the expected URLs: "rest/shots/42/atom" follows it
        // directly.
        settings.url = "http://127.0.0.1:9/";
        m_pService->SetNetworkSettings(settings);
        m_pService->SetHttpClient(m_pClient);
    }

    ComPtr<IKeyValueCollection> Query(const Params& pairs)
    {
        ComPtr<IKeyValueCollection> query;
        m_pService->CreateKeyValueCollection(&query);
        for (const auto& pair : pairs)
            query->Add(pair.first.c_str(), pair.second.c_str());
        return query;
    }

    // Gives null for an index without an element; Titles and the tests use the result unchecked
    // and so rely on valid indexes.
    static ComPtr<IClipEntryElement> Clip(IDataElementList* pList, int index)
    {
        ComPtr<IClipEntryElement> clip;
        if (IDataElement* pElement = pList->GetElement(index))
            pElement->QueryInterface(IID_IClipEntryElement, reinterpret_cast<void**>(&clip));
        return clip;
    }

    std::vector<std::string> Titles(IDataElementList* pList)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < pList->GetElementCount(); ++i)
            titles.emplace_back(Clip(pList, i)->GetTitle());
        return titles;
    }

    ComPtr<WebService> m_pService{new WebService()};
    // The test holds the client beside the service, to read the recorded requests after a call.
    ComPtr<PagedHttpClient> m_pClient;
};

TEST_F(ClipFeedTest, ArgumentsAreCheckedAfterTheClient)
{
    appfw::IErrorInfo* pError = nullptr;
    // Every argument is bad here, yet the missing client is what gets reported: it is checked
    // first.
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->GetClipList(nullptr, -1, nullptr, &pError));
    EXPECT_EQ(AFW_E_NOT_OPEN, m_pService->GetClipFiles(nullptr, -1, nullptr, &pError));

    Serve({{200, FeedText::Page({}, false)}});
    IDataElementList* pList = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pService->GetClipList(nullptr, -1, &pList, &pError));
    // Both the shot number and the list pointer are bad; E_INVALIDARG shows that the number is
    // checked before the pointer.
    EXPECT_EQ(E_INVALIDARG, m_pService->GetClipList(nullptr, -1, nullptr, &pError));
    EXPECT_EQ(E_POINTER, m_pService->GetClipList(nullptr, 0, nullptr, &pError));
    EXPECT_EQ(E_POINTER, m_pService->GetClipFiles(nullptr, 0, nullptr, &pError));
    EXPECT_EQ(nullptr, pList);
    // Refused arguments set no error object, so the raw pointer holds nothing to release.
    EXPECT_EQ(nullptr, pError);
    EXPECT_TRUE(m_pClient->Sent().empty());

    // The clip number is not checked.
    ComPtr<IClipFilesElement> files;
    // So -1 is put into the path as it stands, and the service is left to judge it.
    EXPECT_EQ(S_OK, m_pService->GetClipFiles(nullptr, -1, &files, nullptr));
    ASSERT_EQ(1u, m_pClient->Sent().size());
    EXPECT_EQ("http://127.0.0.1:9/rest/clips/-1/atom", m_pClient->Sent()[0].url);
}

TEST_F(ClipFeedTest, QueryKeysAreSentExceptTheReservedOnes)
{
    Serve({{200, FeedText::Page({}, false)}});
    ComPtr<IDataElementList> list;
    EXPECT_EQ(S_OK, m_pService->GetClipList(Query({{"page", "9"}, {"lastupdate", "20240101"}, {"user", "u1"},
                                                   {"empty", ""}, {"maximum", "5"}}),
                                            42, &list, nullptr));
    ASSERT_EQ(1u, m_pClient->Sent().size());
    EXPECT_EQ("http://127.0.0.1:9/rest/shots/42/atom", m_pClient->Sent()[0].url);
    EXPECT_EQ(0, m_pClient->Sent()[0].timeout);
    // The paging sets "page" itself and starts at 1, whatever the caller gave. "lastupdate" and
    // the key with an empty value are left out, and "maximum" is applied by the web service and
    // not sent.
    EXPECT_EQ((Params{{"page", "1"}, {"user", "u1"}}), m_pClient->Sent()[0].queryParams);
}

TEST_F(ClipFeedTest, MaximumLimitsTheStoredEntries)
{
    // Whether the limit gives S_FALSE depends on what is left. Three entries with a limit of 3 and
    // no next page are a whole read, but ten entries, or a next page still to come, are not. With
    // 2 entries a page, the limit of 3 takes both pages and one entry of the second. A limit of 0
    // or below sends nothing. Text that is not a whole number sets no limit: "2x" stores all three
    // entries, not two.
    const struct
    {
        const char* maximum;
        std::vector<PagedHttpClient::Page> replies;
        HRESULT expected;
        size_t requests;
        int count;
    } cases[] = {
        {nullptr,
         {{200, FeedText::Page(FeedText::Entries(1, 2), true)}, {200, FeedText::Page(FeedText::Entries(3, 2), false)}},
         S_OK, 2, 4},
        {"3", {{200, FeedText::Page(FeedText::Entries(1, 10), true)}}, S_FALSE, 1, 3},
        {"3", {{200, FeedText::Page(FeedText::Entries(1, 3), false)}}, S_OK, 1, 3},
        {"3",
         {{200, FeedText::Page(FeedText::Entries(1, 2), true)}, {200, FeedText::Page(FeedText::Entries(3, 2), true)}},
         S_FALSE, 2, 3},
        {"0", {{200, FeedText::Page(FeedText::Entries(1, 3), false)}}, S_FALSE, 0, 0},
        {"-4", {{200, FeedText::Page(FeedText::Entries(1, 3), false)}}, S_FALSE, 0, 0},
        {"abc", {{200, FeedText::Page(FeedText::Entries(1, 3), false)}}, S_OK, 1, 3},
        {"2x", {{200, FeedText::Page(FeedText::Entries(1, 3), false)}}, S_OK, 1, 3},
        {"", {{200, FeedText::Page(FeedText::Entries(1, 3), false)}}, S_OK, 1, 3},
        {"99999999999999999999", {{200, FeedText::Page(FeedText::Entries(1, 3), false)}}, S_OK, 1, 3},
        // A page refused after the first: what was read stays, no error.
        {nullptr, {{200, FeedText::Page(FeedText::Entries(1, 2), true)}, {404, ""}}, S_FALSE, 2, 2},
        {nullptr, {{503, ""}}, S_FALSE, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maximum != nullptr ? c.maximum : "(none)");
        Serve(c.replies);
        ComPtr<IDataElementList> list;
        ComPtr<IClipFilesElement> files;
        ComPtr<appfw::IErrorInfo> error;
        // The empty pointer passes null for the query, which is a read without a limit.
        auto query = c.maximum != nullptr ? Query({{"maximum", c.maximum}}) : ComPtr<IKeyValueCollection>();
        EXPECT_EQ(c.expected, m_pService->GetClipList(query, 7, &list, &error));
        // Even a refused first page is no error here: the scripted client returns the 503 as a
        // response, so the paging just ends with S_FALSE.
        EXPECT_FALSE(error);
        EXPECT_EQ(c.requests, m_pClient->Sent().size());
        // A list is handed out even when nothing was stored or sent.
        ASSERT_TRUE(list);
        EXPECT_EQ(58, static_cast<int>(list->GetElementType()));
        EXPECT_EQ(c.count, list->GetElementCount());
        // An empty list has no front to look at.
        if (c.count > 0)
        {
            EXPECT_EQ("1", Titles(list).front());
        }
    }
}

TEST_F(ClipFeedTest, EntriesBecomeClipElements)
{
    const std::string full = "<entry><title>51</title><id>urn:zephrant:clip:51</id>"
                             "<link rel='alternate' href='h1'/><link rel='related' href='h2' type='t'/>"
                             "<link rel='metadata' href='h3' src='s'/><icon href='ignored'/>"
                             "<updated>2024-03-07T12:30:05+09:00</updated>"
                             "<published>2024-03-07T12:30:05Z</published>"
                             "<author><name>Ann</name></author><category term='news'/>" +
                             FeedText::Content("A001C002") + "</entry>";
    // An unknown root in the content drops the whole entry, while a known root with an unreadable
    // document, as in entry 54 below, keeps the entry without a clip.
    const std::string otherContent = "<entry><title>52</title><content><QuorMainX/></content></entry>";
    const std::string quorMain = "<entry><title>53</title><content><QuorMain><ClipContent><ClipName>Q"
                                 "</ClipName></ClipContent></QuorMain></content></entry>";
    const std::string badDocument = "<entry><title>54</title><content><ClipMain><Other/></ClipMain></content></entry>";
    Serve({{200, FeedText::Page({full, otherContent, quorMain, badDocument, "<entry/>"}, false)}});

    ComPtr<IDataElementList> list;
    ASSERT_EQ(S_OK, m_pService->GetClipList(nullptr, 1, &list, nullptr));
    // Five entries came in and three are kept: 52 is dropped for its unknown content and the last
    // one because it has none.
    EXPECT_EQ((std::vector<std::string>{"51", "53", "54"}), Titles(list));

    auto clip = Clip(list, 0);
    EXPECT_STREQ("urn:zephrant:clip:51", clip->GetID());
    // "+09:00" is 9 * 60 = 540 minutes.
    EXPECT_EQ(540, clip->GetUpdated().offset);
    EXPECT_EQ(0, clip->GetPublished().year); // "Z" is not an offset the feed reads
    IDataElementList* pLinks = clip->GetLinkList();
    // The icon element has an href too, but only link elements are counted, and they stay in feed
    // order.
    ASSERT_EQ(3, pLinks->GetElementCount());
    const char* rels[] = {"alternate", "related", "metadata"};
    for (int i = 0; i < 3; ++i)
    {
        ComPtr<IEntryLinkElement> link;
        pLinks->GetElement(i)->QueryInterface(IID_IEntryLinkElement, reinterpret_cast<void**>(&link));
        EXPECT_STREQ(rels[i], link->GetRel());
    }
    EXPECT_STREQ("Ann", clip->GetAuthor()->GetName());
    EXPECT_STREQ("news", clip->GetCategory()->GetTerm());
    ASSERT_NE(nullptr, clip->GetContent()->GetClip());
    EXPECT_STREQ("A001C002", clip->GetContent()->GetClip()->GetClipName());

    // QuorMain is read as a clip document just as ClipMain is.
    EXPECT_STREQ("Q", Clip(list, 1)->GetContent()->GetClip()->GetClipName());
    // A document that does not read: the entry stays, its content holds no clip.
    EXPECT_EQ(nullptr, Clip(list, 2)->GetContent()->GetClip());
    // The XML text of such content is an empty string and not null.
    EXPECT_STREQ("", Clip(list, 2)->GetContent()->GetContentXml());
}

TEST_F(ClipFeedTest, FileEntriesFillTheSlotsOfTheirTitles)
{
    // Titles are matched with their case, so "proxy" fills nothing and p1 stays, though p2 comes
    // after it. "OTHER" and the entry without a title are passed over without failing the read.
    Serve({{200, FeedText::Page({FeedText::File("PROXY", "p1"), FeedText::File("proxy", "p2"),
                                 FeedText::File("OTHER", "o"), FeedText::File("CLIP", "c1"),
                                 FeedText::File("CLIP", "c2"), FeedText::File("JPGICON", "j"),
                                 FeedText::File("ICON", "i"), FeedText::File("BIN", "b"),
                                 FeedText::File("PREVIEW", "pv"), FeedText::File("VIDEO", "v"), "<entry/>"},
                                false)}});
    ComPtr<IClipFilesElement> files;
    ASSERT_EQ(S_OK, m_pService->GetClipFiles(nullptr, 51, &files, nullptr));
    EXPECT_EQ("http://127.0.0.1:9/rest/clips/51/atom", m_pClient->Sent()[0].url);
    EXPECT_EQ(nullptr, files->GetParentElement());

    ASSERT_NE(nullptr, files->GetProxy());
    EXPECT_STREQ("p1", files->GetProxy()->GetID());
    EXPECT_STREQ("PROXY", files->GetProxy()->GetTitle());
    EXPECT_STREQ("video/mp4", files->GetProxy()->GetContentType());
    EXPECT_STREQ("http://127.0.0.1/p1", files->GetProxy()->GetContentSrc());
    EXPECT_EQ(2024, files->GetProxy()->GetUpdated().year);
    EXPECT_STREQ("c2", files->GetClip()->GetID()); // the last entry of a title wins
    EXPECT_STREQ("http://127.0.0.1/c2", files->GetClip()->GetContentSrc());
    const std::pair<IFileEntryElement*, const char*> slots[] = {
        {files->GetJpgIcon(), "j"}, {files->GetIcon(), "i"},     {files->GetBin(), "b"},
        {files->GetPreview(), "pv"}, {files->GetVideo(), "v"},
    };
    for (const auto& slot : slots)
    {
        ASSERT_NE(nullptr, slot.first);
        EXPECT_STREQ(slot.second, slot.first->GetID());
    }
}

TEST_F(ClipFeedTest, UnknownFileTitlesDoNotCountTowardsTheMaximum)
{
    Serve({{200, FeedText::Page({FeedText::File("OTHER"), FeedText::File("proxy"), FeedText::File("PROXY", "p"),
                                 FeedText::File("ICON", "i")},
                                true)}});
    ComPtr<IClipFilesElement> files;
    // The first two entries fill no slot, so the limit of 1 is used up by PROXY. The reading stops
    // before ICON on the same page, and the next page is not asked for.
    EXPECT_EQ(S_FALSE, m_pService->GetClipFiles(Query({{"maximum", "1"}}), 3, &files, nullptr));
    EXPECT_EQ(1u, m_pClient->Sent().size());
    ASSERT_NE(nullptr, files->GetProxy());
    EXPECT_EQ(nullptr, files->GetIcon());
}

// A page whose next-page link an earlier page gave leads back: the paging
// ends there with what was read, and the log tells why.
TEST_F(ClipFeedTest, FeedsThatLinkBackEndTheirPaging)
{
    ComPtr<RecordingLogManager> log(new RecordingLogManager());
    m_pService->SetLogManager(log);
    // Both pages of a read give this same link. On the first page it is new and is followed; on
    // the second it has been given before, so the third reply, the 500, is not fetched.
    const std::string back = "http://127.0.0.1:9/rest/feed/atom?page=1";
    Serve({{200, FeedText::Page(FeedText::Entries(1, 2), true, 0, back)},
           {200, FeedText::Page(FeedText::Entries(3, 2), true, 0, back)},
           {500, ""}});
    ComPtr<IDataElementList> list;
    EXPECT_EQ(S_FALSE, m_pService->GetClipList(nullptr, 7, &list, nullptr));
    EXPECT_EQ(2u, m_pClient->Sent().size());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), Titles(list));

    // The links already met are forgotten between reads: this feed uses the link of the one
    // before, and its second page is still fetched.
    Serve({{200, FeedText::Page({FeedText::File("PROXY", "p")}, true, 0, back)},
           {200, FeedText::Page({FeedText::File("ICON", "i")}, true, 0, back)},
           {500, ""}});
    ComPtr<IClipFilesElement> files;
    EXPECT_EQ(S_FALSE, m_pService->GetClipFiles(nullptr, 3, &files, nullptr));
    EXPECT_EQ(2u, m_pClient->Sent().size());
    EXPECT_NE(nullptr, files->GetProxy());
    EXPECT_NE(nullptr, files->GetIcon());

    int warnings = 0;
    for (const auto& line : log->Lines())
        warnings += line.message.find("Feed links back to a page already read") != std::string::npos ? 1 : 0;
    // One warning for each of the two reads.
    EXPECT_EQ(2, warnings);
}

TEST_F(ClipFeedTest, AReplyThatIsNotXmlFailsTheOperation)
{
    // Taken while the web service already exists, so only objects made by the reads below can
    // change the count. It must come back to this number although both operations fail halfway.
    const int before = BaseObject::m_activeObjects.load();
    {
        // The first page reads well, but a broken second page fails the whole operation and its
        // entries are thrown away. A page refused by its status, as in
        // MaximumLimitsTheStoredEntries, keeps them.
        Serve({{200, FeedText::Page(FeedText::Entries(1, 2), true)}, {200, "<feed"}});
        ComPtr<IDataElementList> list;
        ComPtr<appfw::IErrorInfo> error;
        EXPECT_EQ(E_FAIL, m_pService->GetClipList(nullptr, 1, &list, &error));
        EXPECT_FALSE(list);
        EXPECT_EQ("WebService::GetClipList()", ErrorText::Source(error));
        // The text says why the page does not read.
        EXPECT_EQ(0u, ErrorText::Error(error).find("[0x80004005] Failed to parse XML content.(Error=XML_ERROR_"))
            << ErrorText::Error(error);

        Serve({{200, "garbage"}});
        ComPtr<IClipFilesElement> files;
        error.Reset();
        EXPECT_EQ(E_FAIL, m_pService->GetClipFiles(nullptr, 1, &files, &error));
        EXPECT_FALSE(files);
        EXPECT_EQ("WebService::GetClipFiles()", ErrorText::Source(error));
        EXPECT_EQ(0u, ErrorText::Error(error).find("[0x80004005] Failed to parse XML content.(Error=XML_ERROR_"))
            << ErrorText::Error(error);
        // Both references to the scripted client, the test's and the web service's, have to go
        // before the count is compared. The list, files and error are released at the end of this
        // block.
        m_pClient.Reset();
        m_pService->SetHttpClient(nullptr);
    }
    EXPECT_EQ(before, BaseObject::m_activeObjects.load());
}

} // namespace
