/*
 * Fetches one feed page, parses the text around its entries into the feed, and later parses the
 * entries one at a time from the kept text. Read checks the whole body before splitting it and
 * must come before ReadEntries, which relies on the stored text and entry positions. A body that
 * is refused or does not parse throws NetworkException, and so does an entry that does not parse.
 */
#include "FeedPage.h"

#include <string>

#include "HttpResponseHelper.h"
#include "Util/FeedSplitter.h"
#include "Util/XmlBodyCheck.h"
#include "WebService.h"

namespace Trellick::SDK {

namespace {

// "Failed to parse XML content." with what the parser found, as the refusal
// of a page.
[[noreturn]] void ThrowNotXml(const tinyxml2::XMLDocument& document)
{
    throw appfw::net::NetworkException(
        appfw::AppFrameworkException::FormatMessage("Failed to parse XML content.(%s)", document.ErrorStr()), E_FAIL);
}

} // namespace

bool FeedPage::Fetch(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest, int page)
{
    pRequest->AddQueryParam("page", std::to_string(page).c_str());
    ComPtr<appfw::net::IHttpResponse> pResponse = WebService::Send(pClient, pRequest, 0);
    const int statusCode = WebService::GetStatusCode(pResponse);
    // Both bounds count as success: 299 is read, 300 is not.
    if (statusCode < 200 || statusCode > 299)
        return false;
    Read(pResponse);
    return true;
}

void FeedPage::Read(appfw::net::IHttpResponse* pResponse)
{
    // Kept whole because the entry pairs are offsets and lengths into this text.
    m_text = appfw::net::HttpResponseHelper::GetContent(pResponse);
    const char* text = Text();
    const std::string refusal = Util::XmlBodyCheck::Refusal(text, m_text.size(), Util::XmlBodyCheck::Kind::Feed);
    if (!refusal.empty())
        throw appfw::net::NetworkException(
            appfw::AppFrameworkException::FormatMessage("Feed page refused unread.(%s)", refusal.c_str()), E_FAIL);
    Util::FeedSplitter::Pieces pieces = Util::FeedSplitter::Split(text, m_text.size());
    m_entries = std::move(pieces.entries);
    if (m_feed.document.Parse(pieces.rest.data(), pieces.rest.size()) != tinyxml2::XML_SUCCESS)
        ThrowNotXml(m_feed.document);
    if (m_feed.document.RootElement() == nullptr)
        throw appfw::net::NetworkException("Failed to parse XML content.(no root element)", E_FAIL);
    m_feed.Parse(m_feed.document.RootElement());
}

void FeedPage::ReadEntries(const std::function<bool(const tinyxml2::XMLElement* pEntry)>& read) const
{
    // Entries after the last one read are parsed all the same: a page that is
    // not well-formed fails however much of it is wanted.
    bool reading = true;
    for (const auto& entry : m_entries)
    {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        // The throw can come after earlier entries were handed to read: with a bad third entry,
        // the first two may have gone out already.
        if (document.Parse(Text() + entry.first, entry.second) != tinyxml2::XML_SUCCESS ||
            document.RootElement() == nullptr)
            ThrowNotXml(document);
        // The && skips the call once read has answered false: if it does so for entry 1, entries 2
        // and 3 are parsed but not handed over.
        reading = reading && read(document.RootElement());
    }
}

} // namespace Trellick::SDK
