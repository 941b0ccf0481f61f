#pragma once

#include <string>

#include "Record/ShotFilterSettings.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick {

// The request of one page of the status monitor: five consecutive pages of the
// service's shot feed (page n starts at feed page 5 x (n - 1) + 1), with the
// filter's dates, user, medium and sort.
class ShotListQuery
{
public:
    static constexpr int kFeedPagesPerPage = 5;

    explicit ShotListQuery(const ShotFilterSettings& filter);

    // GetShotList of the web service; its result.
    HRESULT Read(SDK::IWebService* pWebService, int* pTotalResults, SDK::IDataElementList** ppList) const;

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
