/*
 * Turns the status monitor's filter into the arguments of a feed read and carries that read out.
 * The constructor fixes the page, dates, texts and sort once, so Read can be repeated unchanged
 * after a failure. Read gathers the entries through a collector on its stack, and ShownTotal then
 * bounds the reported total by what was read.
 */
#include "Controller/ShotList/ShotListQuery.h"

#include <algorithm>
#include <limits>

#include "Controller/ShotList/ShotEntryCollector.h"
#include "Trellick/SDK/IShotFeedReader.h"

namespace Trellick {

namespace {

SDK::DateTimeOffset ToServiceDate(const Model::DateTimeOffset& date)
{
    SDK::DateTimeOffset result;
    result.year = date.year;
    result.month = date.month;
    result.day = date.day;
    result.hour = date.hour;
    result.minute = date.minute;
    result.second = date.second;
    result.offset = date.offset;
    return result;
}

// The pointer refers to the given string's own buffer, so it holds only while that string lives
// unchanged.
const char* TextOrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

} // namespace

// Page 3 gives 5 x 2 + 1 = 11, and page 0 or below gives 1. The product is formed in 64 bits and
// capped, so a huge page number cannot overflow an int.
ShotListQuery::ShotListQuery(const ShotFilterSettings& filter)
    : m_firstPage(static_cast<int>(
          std::min<long long>(std::max(0LL, kFeedPagesPerPage * (static_cast<long long>(filter.Page) - 1)) + 1,
                              std::numeric_limits<int>::max()))),
      m_hasFrom(filter.IsStartDateEnabled), m_from(ToServiceDate(filter.StartDate)),
      m_hasTo(filter.IsEndDateEnabled), m_to(ToServiceDate(filter.EndDate)), m_user(filter.User),
      m_media(filter.Media)
{
    // Sort values are carried over by number; one outside the accepted range leaves the member at
    // None.
    const int item = static_cast<int>(filter.SortItem);
    if (item >= 1 && item <= 4)
        m_item = static_cast<SDK::SortItem>(item);
    const int order = static_cast<int>(filter.SortOrder);
    if (order == 1 || order == 2)
        m_order = static_cast<SDK::SortOrder>(order);
}

HRESULT ShotListQuery::Read(SDK::IWebService* pWebService, const std::function<bool()>& stopped, int* pTotalResults,
                            std::vector<ComPtr<SDK::IShotEntryElement>>& entries, bool* pHasNext) const
{
    ComPtr<SDK::IShotFeedReader> pReader;
    HRESULT hr = pWebService->QueryInterface(SDK::IID_IShotFeedReader, reinterpret_cast<void**>(&pReader));
    if (FAILED(hr))
        return hr;
    ShotEntryCollector collector(stopped);
    hr = pReader->ReadShotList(m_firstPage, kFeedPagesPerPage, nullptr, m_hasFrom ? &m_from : nullptr,
                               m_hasTo ? &m_to : nullptr, TextOrNull(m_user), TextOrNull(m_media), m_item, m_order,
                               &collector, pHasNext, pTotalResults, nullptr);
    // Taken even when the read failed, so the caller may receive part of a page along with the
    // failure.
    entries = collector.TakeEntries();
    return hr;
}

int ShotListQuery::ShownTotal(int reported, int count, bool hasNext) const
{
    // The whole list was read, so the entries are counted and the reported total is ignored.
    if (m_firstPage == 1 && !hasNext)
        return std::min(count, kMostShots);
    // More shots follow, so the total is at least one above the count: 500 entries with 120
    // reported give 501. On later pages the floor is 0, which turns a negative report into 0.
    const int least = m_firstPage == 1 ? std::min(count, kMostShots - 1) + 1 : 0;
    return std::max(least, std::min(reported, kMostShots));
}

} // namespace Trellick
