/*
 * Fetches one feed page and reads it in two stages. Read takes over the body, splits the entries
 * from the text around them and parses that remainder into m_feed; ReadEntries later parses the
 * entries one by one from the kept text. The entries are held as offset and length pairs into that
 * text, so Read must have succeeded before ReadEntries is of use. Trouble outside the entries
 * throws, while an entry that does not read is logged and skipped.
 */
#include "Feed/FeedPage.h"

#include <string>
#include <string_view>

#include "Http/HttpFailure.h"
#include "Http/HttpResponseHelper.h"
#include "Util/EntryNames.h"
#include "Util/FeedSplitter.h"
#include "Util/ProcessingInstructions.h"
#include "Util/XmlBodyCheck.h"
#include "WebService/RequestConventions.h"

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

bool FeedPage::Fetch(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest, int page,
                     const RequestStop& stop)
{
    // Kept for the log lines of ReadEntries, which name the page.
    m_page = page;
    pRequest->AddQueryParam("page", std::to_string(page).c_str());
    ComPtr<appfw::net::IHttpResponse> pResponse = RequestConventions::Send(pClient, pRequest, 0, stop);
    if (!HttpFailure::IsSuccess(HttpFailure::StatusCode(pResponse)))
        return false;
    Read(pResponse);
    return true;
}

void FeedPage::Read(appfw::net::IHttpResponse* pResponse)
{
    m_text = appfw::net::HttpResponseHelper::TakeContent(pResponse);
    // Size is tested on the whole body before it is split; the second check looks at the text left
    // without the entries, so an entry's attributes do not refuse the page here.
    std::string refusal = Util::XmlBodyCheck::SizeRefusal(m_text.Size(), Util::XmlBodyCheck::Kind::Feed);
    if (refusal.empty())
    {
        // An entry pair of 120 and 300 means bytes 120 to 419 of m_text.
        Util::FeedSplitter::Pieces pieces = Util::FeedSplitter::Split(Text(), m_text.Size());
        m_entries = std::move(pieces.entries);
        std::string readable;
        if (Util::ProcessingInstructions::Remove(pieces.rest, readable))
            pieces.rest.swap(readable);
        refusal = Util::XmlBodyCheck::Refusal(pieces.rest.data(), pieces.rest.size(), Util::XmlBodyCheck::Kind::Feed);
        if (refusal.empty())
        {
            if (m_feed.document.Parse(pieces.rest.data(), pieces.rest.size()) != tinyxml2::XML_SUCCESS)
                ThrowNotXml(m_feed.document);
            if (m_feed.document.RootElement() == nullptr)
                throw appfw::net::NetworkException("Failed to parse XML content.(no root element)", E_FAIL);
            m_feed.Parse(m_feed.document.RootElement());
            return;
        }
    }
    throw appfw::net::NetworkException(
        appfw::AppFrameworkException::FormatMessage("Feed page refused unread.(%s)", refusal.c_str()), E_FAIL);
}

void FeedPage::ReadEntries(appfw::logging::LoggerHelper& log, const std::string& path,
                           const std::function<bool(const tinyxml2::XMLElement* pEntry)>& read) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        std::string_view text(Text() + m_entries[i].first, m_entries[i].second);
        std::string why = Util::XmlBodyCheck::Refusal(text.data(), text.size(), Util::XmlBodyCheck::Kind::FeedEntry);
        // Must outlive the parse below, since text may be pointed at it.
        std::string readable;
        if (why.empty() && Util::ProcessingInstructions::Remove(text, readable))
            text = readable;
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        // These steps run just while why is empty, so the first reason found is the one logged.
        if (why.empty() && document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
            why = document.ErrorStr();
        else if (why.empty() && document.RootElement() == nullptr)
            why = "no element";
        if (!why.empty())
        {
            // Entries are counted from 1, so index 0 is logged as Entry=1; the names are taken
            // from the entry's text as received, not from the stripped copy.
            LOG_WARN(log, "Feed entry passed over.(%s) : Path=%s, Page=%d, Entry=%zu%s", why.c_str(), path.c_str(),
                     m_page, i + 1, Util::EntryNames::Of(std::string_view(Text() + m_entries[i].first,
                                                                          m_entries[i].second)).c_str());
            continue;
        }
        // A false answer leaves the later entries unparsed, so nothing is logged about them.
        if (!read(document.RootElement()))
            return;
    }
}

} // namespace Trellick::SDK
