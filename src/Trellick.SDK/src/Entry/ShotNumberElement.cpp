/*
 * Keeps three counts as plain integers that the setters store and the getters return unchanged.
 */
#include "Entry/ShotNumberElement.h"

namespace Trellick::SDK {

ShotNumberElement::ShotNumberElement(IDataElement* pParent)
    : DataElementImpl("ShotNumberElement", DataElementType::ShotNumber, pParent)
{
}

int ShotNumberElement::GetTotal()
{
    return m_total;
}

HRESULT ShotNumberElement::SetTotal(int value)
{
    // No range is checked and S_OK is the sole result, so a negative count is stored and read back
    // as given.
    m_total = value;
    return S_OK;
}

int ShotNumberElement::GetStartIndex()
{
    return m_startIndex;
}

HRESULT ShotNumberElement::SetStartIndex(int value)
{
    m_startIndex = value;
    return S_OK;
}

int ShotNumberElement::GetItemsPerPage()
{
    return m_itemsPerPage;
}

HRESULT ShotNumberElement::SetItemsPerPage(int value)
{
    m_itemsPerPage = value;
    return S_OK;
}

} // namespace Trellick::SDK
