/*
 * Declares an element that holds three feed counts as integers, read and written through
 * IShotNumberElement.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IShotNumberElement.h"

namespace Trellick::SDK {

// The counts of the shot feed's header.
class ShotNumberElement : public DataElementImpl<IShotNumberElement, IID_IShotNumberElement>
{
public:
    explicit ShotNumberElement(IDataElement* pParent);

    int GetTotal() override;
    HRESULT SetTotal(int value) override;
    int GetStartIndex() override;
    HRESULT SetStartIndex(int value) override;
    int GetItemsPerPage() override;
    HRESULT SetItemsPerPage(int value) override;

private:
    // The counts start at 0, so one that was never set reads the same as one set to 0.
    int m_total = 0;
    int m_startIndex = 0;
    int m_itemsPerPage = 0;
};

} // namespace Trellick::SDK
