#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Record/ShotFilterSettings.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IWebService.h"
#include "comptr.h"

namespace Trellick {

// The request of one page of the status monitor: five consecutive pages of the
// service's shot feed (page n starts at feed page 5 x (n - 1) + 1), with the
// filter's dates, user, medium and sort.
class ShotListQuery
{
public:
    static constexpr int kFeedPagesPerPage = 5;
    // The most shots that a total may count: the status monitor's 10,000
    // pages of 100. A total reported beyond it is not believed.
    static constexpr int kMostShots = 1000000;

    explicit ShotListQuery(const ShotFilterSettings& filter);

    // The page's shots, as GetShotList of the web service lists them, read
    // with its shot feed reader until stopped answers true (no page is begun
    // after that); its result. pHasNext, when given, receives whether a feed
    // page follows the pages read.
    HRESULT Read(SDK::IWebService* pWebService, const std::function<bool()>& stopped, int* pTotalResults,
                 std::vector<ComPtr<SDK::IShotEntryElement>>& entries, bool* pHasNext = nullptr) const;

    // The total to show for a read that gave count entries: the service's
    // reported total made to agree with what the pages hold. A read from the
    // first page that ends the feed holds the whole list; one that does not
    // holds fewer shots than the list; no total is negative or above
    // kMostShots, so that nothing is sized by the service's number.
    int ShownTotal(int reported, int count, bool hasNext) const;

    int FirstFeedPage() const { return m_firstPage; }

private:
    int m_firstPage = 1;
    bool m_hasFrom = false;
    SDK::DateTimeOffset m_from;
    bool m_hasTo = false;
    SDK::DateTimeOffset m_to;
    std::string m_user;
    std::string m_media;
    SDK::SortItem m_item = SDK::SortItem::None;
    SDK::SortOrder m_order = SDK::SortOrder::None;
};

} // namespace Trellick
