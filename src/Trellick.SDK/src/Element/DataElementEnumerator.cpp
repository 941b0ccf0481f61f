/*
 * Hands out a list's children in batches from a running position, reading the list itself rather
 * than a copy of it. Next and Skip refuse to work once a change has cleared the list's validity
 * flag; Reset goes back to the start and sets the flag again.
 */
#include "Element/DataElementEnumerator.h"

#include "Element/DataElementList.h"

namespace Trellick::SDK {

DataElementEnumerator::DataElementEnumerator(DataElementList* pList)
    : Unknown("DataElementEnumerator", nullptr), m_pElemList(pList)
{
    m_pElemList->AddRef();
}

DataElementEnumerator::~DataElementEnumerator()
{
    m_pElemList->Release();
}

HRESULT DataElementEnumerator::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IDataElementEnumerator)
        return GetInterface(static_cast<IDataElementEnumerator*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT DataElementEnumerator::Next(int count, IDataElement** ppOut, int* pFetched)
{
    if (count < 1)
        return E_INVALIDARG;
    // The fetched count may be left out only for a single element, where S_OK or S_FALSE already
    // tells whether one came.
    if (ppOut == nullptr || (count >= 2 && pFetched == nullptr))
        return E_POINTER;
    // Cleared before the validity check, so the caller finds nulls even when AFW_E_ENUM_INVALID is
    // returned.
    for (int i = 0; i < count; ++i)
        ppOut[i] = nullptr;
    if (pFetched != nullptr)
        *pFetched = 0;
    if (!m_pElemList->IsEnumerationValid())
        return AFW_E_ENUM_INVALID;

    // With five children and the position at 3, Next(4) hands out two, reports 2 and returns
    // S_FALSE with the position at 5.
    int fetched = 0;
    while (fetched < count)
    {
        IDataElement* pElement = m_pElemList->GetElement(m_position);
        if (pElement == nullptr)
            break;
        pElement->AddRef();
        ppOut[fetched++] = pElement;
        ++m_position;
    }
    if (pFetched != nullptr)
        *pFetched = fetched;
    return fetched == count ? S_OK : S_FALSE;
}

HRESULT DataElementEnumerator::Skip(int count)
{
    if (count < 0)
        return E_INVALIDARG;
    if (!m_pElemList->IsEnumerationValid())
        return AFW_E_ENUM_INVALID;
    if (count == 0)
        return S_OK;
    // Negative when the list has shrunk below the position. From position 3 of five, Skip(2) and
    // Skip(4) both stop at 5, but the second returns S_FALSE.
    const int remaining = m_pElemList->GetElementCount() - m_position;
    if (remaining <= 0)
        return S_FALSE;
    if (count > remaining)
    {
        m_position += remaining;
        return S_FALSE;
    }
    m_position += count;
    return S_OK;
}

void DataElementEnumerator::Reset()
{
    m_position = 0;
    m_pElemList->SetEnumerationValid();
}

} // namespace Trellick::SDK
