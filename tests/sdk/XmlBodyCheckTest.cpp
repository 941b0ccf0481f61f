/*
 * Exercises the limits on XML bodies at two levels. The first test calls XmlBodyCheck directly
 * with a table of bodies, each judged for a kind of document. The other tests go through the
 * readers: a WebService gets a canned reply from a fake HTTP client, and XmlClipSerializer gets a
 * document as a string. They then look at the HRESULT, the error text or the output pointer, so
 * they also fix the wording that a refusal produces.
 */
#include <gtest/gtest.h>

#include <string>

#include "ClipMetadata/XmlClipSerializer.h"
#include "ErrorText.h"
#include "FakeHttpClient.h"
#include "Util/XmlBodyCheck.h"
#include "WebService/WebService.h"

using namespace Trellick::SDK;
using Util::XmlBodyCheck;

namespace {

// A service whose requests the fake client answers.
ComPtr<WebService> ServiceAnsweredBy(const ComPtr<FakeHttpClient>& pClient)
{
    ComPtr<WebService> pService(new WebService());
    NetworkSettings settings;
    settings.url = "http://127.0.0.1:9/";
    pService->SetNetworkSettings(settings);
    pService->SetHttpClient(pClient);
    return pService;
}

// An element named name with count attributes a0="0" a1="1" ...
std::string ManyAttributes(const std::string& name, int count)
{
    // The index in each name keeps the names distinct, because XML forbids repeating an attribute
    // within one element. The text stays well formed at whatever count, which leaves the count as
    // the reason for a refusal.
    std::string text = "<" + name;
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return text + "/>";
}

// Bodies that would make the parser slow are refused before it runs, with the
// reader's own parse failure; what the service really sends passes.
TEST(XmlBodyCheck, RefusesAbsurdBodiesBeforeParsing)
{
    using Kind = XmlBodyCheck::Kind;
    // The rows work in pairs around a limit: kMaxAttributes passes and one more fails. The two
    // padded bodies hold 65,536 spaces plus their tags, 65,569 bytes for the service reply and
    // 65,549 for the feed; the first is refused and the second passes, so the size limit depends
    // on the kind.
    const struct
    {
        const char* name;
        std::string text;
        Kind kind;
        bool acceptable;
    } cases[] = {
        {"service reply", "<?xml version='1.0'?><service version='2.0'/>", Kind::ServiceDescription, true},
        {"as many attributes as allowed", ManyAttributes("link", XmlBodyCheck::kMaxAttributes), Kind::Feed, true},
        {"one attribute too many", ManyAttributes("link", XmlBodyCheck::kMaxAttributes + 1), Kind::Feed, false},
        {"40,000 attributes", "<feed>" + ManyAttributes("entry", 40000) + "</feed>", Kind::Feed, false},
        {"equals signs in values and text", "<e a='x=y' b=\"=\">a=b=c</e>", Kind::Entry, true},
        {"attributes inside a comment", "<!--" + ManyAttributes("e", 100) + "--><e/>", Kind::Entry, true},
        {"attributes inside character data", "<e><![CDATA[" + ManyAttributes("e", 100) + "]]></e>", Kind::Entry, true},
        {"service reply above its size", "<service version='2.0'>" + std::string(64 * 1024, ' ') + "</service>",
         Kind::ServiceDescription, false},
        {"feed of that size", "<feed>" + std::string(64 * 1024, ' ') + "</feed>", Kind::Feed, true},
    };
    for (const auto& c : cases)
    {
        // A failed EXPECT_EQ lets the loop go on, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.acceptable, XmlBodyCheck::IsAcceptable(c.text.data(), c.text.size(), c.kind));
    }
}

TEST(XmlBodyCheck, ReadersTreatARefusedBodyAsUnreadable)
{
    ComPtr<FakeHttpClient> pClient(new FakeHttpClient());
    ComPtr<WebService> pService = ServiceAnsweredBy(pClient);

    pClient->Reply(200, "OK", "<?xml version='1.0'?>" + ManyAttributes("service", 40000));
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, pService->Login(&pError));
    ASSERT_TRUE(pError);
    EXPECT_EQ(ErrorText::Error(pError), "[0x80004005] Failed to parse XML content.");

    // An element of the page outside its entries refuses the page (one inside
    // an entry costs only that entry).
    pClient->Reply(200, "OK",
                   "<feed xmlns='http://www.w3.org/2005/Atom'>" + ManyAttributes("link", 40000) + "</feed>");
    ComPtr<IDataElementList> pList;
    // Drops the error left by Login, so that the assertions below cannot pass on that old one.
    pError.Reset();
    EXPECT_EQ(E_FAIL, pService->GetClipList(nullptr, 1, &pList, &pError));
    ASSERT_TRUE(pError);
    EXPECT_EQ(ErrorText::Error(pError),
              "[0x80004005] Feed page refused unread.(an element with more than 64 attributes)");

    XmlClipSerializer serializer;
    ComPtr<IClipElement> pClip;
    const std::string document = "<ClipMain><ClipContent>" + ManyAttributes("ClipName", 40000) +
                                 "</ClipContent></ClipMain>";
    EXPECT_EQ(E_FAIL, serializer.Deserialize(false, document.c_str(), &pClip, nullptr));
    EXPECT_FALSE(pClip);
}

// A feed page larger than a page can be is refused unread, and says so with
// its size and the limit.
TEST(XmlBodyCheck, AFeedPageTooLargeToReadSaysWhy)
{
    ComPtr<FakeHttpClient> pClient(new FakeHttpClient());
    ComPtr<WebService> pService = ServiceAnsweredBy(pClient);

    const size_t limit = XmlBodyCheck::MaxBytes(XmlBodyCheck::Kind::Feed);
    const std::string start = "<feed xmlns='http://www.w3.org/2005/Atom'>";
    const std::string end = "</feed>";
    // The padding makes the body exactly one byte too long: the tags take 42 and 7 bytes, so limit
    // - 48 spaces bring the total to limit + 1.
    pClient->Reply(200, "OK", start + std::string(limit + 1 - start.size() - end.size(), ' ') + end);
    ComPtr<IDataElementList> pList;
    ComPtr<appfw::IErrorInfo> pError;
    EXPECT_EQ(E_FAIL, pService->GetClipList(nullptr, 1, &pList, &pError));
    EXPECT_FALSE(pList);
    ASSERT_TRUE(pError);
    EXPECT_EQ(ErrorText::Error(pError), "[0x80004005] Feed page refused unread.(" + std::to_string(limit + 1) +
                                            " bytes, more than the " + std::to_string(limit) + " read at most)");
}

} // namespace
