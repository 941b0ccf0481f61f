/*
 * Walks a store's properties by keeping an index into the store's own vector, without a copy. Next
 * and Skip therefore ask the store first whether its property set has changed and, if so, fail
 * with AFW_E_ENUM_INVALID until the mark is set again, as Reset does.
 */
#include "config/ConfigurationPropertyEnumerator.h"

#include <cassert>

#include "config/Configuration.h"

namespace appfw::config {

ConfigurationPropertyEnumerator::ConfigurationPropertyEnumerator(Configuration* pConfig)
    : Unknown("ConfigurationPropertyEnumerator", nullptr), m_pConfig(pConfig)
{
    assert(m_pConfig != nullptr);
    // This reference keeps the store, and so the vector, alive until the destructor releases it.
    m_pConfig->AddRef();
}

ConfigurationPropertyEnumerator::~ConfigurationPropertyEnumerator()
{
    m_pConfig->Release();
}

HRESULT ConfigurationPropertyEnumerator::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IConfigurationPropertyEnumerator)
        return GetInterface(static_cast<IConfigurationPropertyEnumerator*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ConfigurationPropertyEnumerator::Next(int count, IConfigurationProperty** ppProperties, int* pFetched)
{
    if (count < 1)
        return E_INVALIDARG;
    // For a single property the return code already tells whether one was delivered, so pFetched
    // may be null.
    if (ppProperties == nullptr || (count > 1 && pFetched == nullptr))
        return E_POINTER;
    // Cleared before the validity check, so that the caller finds nulls and a count of 0 after
    // that failure too.
    for (int i = 0; i < count; ++i)
        ppProperties[i] = nullptr;
    if (pFetched != nullptr)
        *pFetched = 0;
    if (!m_pConfig->IsEnumerationValid())
        return AFW_E_ENUM_INVALID;

    const auto& order = m_pConfig->GetOrder();
    int fetched = 0;
    // With 5 properties, position 3 and a count of 4, two are delivered, the position becomes 5
    // and the result is S_FALSE. The caller has to release each one delivered.
    while (fetched < count && m_position < order.size())
    {
        ppProperties[fetched] = order[m_position++];
        ppProperties[fetched]->AddRef();
        ++fetched;
    }
    if (pFetched != nullptr)
        *pFetched = fetched;
    return fetched == count ? S_OK : S_FALSE;
}

HRESULT ConfigurationPropertyEnumerator::Skip(int count)
{
    if (count < 0)
        return E_INVALIDARG;
    if (!m_pConfig->IsEnumerationValid())
        return AFW_E_ENUM_INVALID;
    if (count == 0)
        return S_OK;
    const size_t size = m_pConfig->GetOrder().size();
    if (m_position >= size)
        return S_FALSE;
    const size_t remaining = size - m_position;
    // From position 3 of 5, Skip(2) gives S_OK and Skip(3) gives S_FALSE; both end at 5.
    if (static_cast<size_t>(count) > remaining)
    {
        m_position = size;
        return S_FALSE;
    }
    m_position += static_cast<size_t>(count);
    return S_OK;
}

HRESULT ConfigurationPropertyEnumerator::Reset()
{
    // Index 0 suits a vector of whatever size, so the mark can be set again after a change.
    m_position = 0;
    m_pConfig->SetEnumerationValid();
    return S_OK;
}

} // namespace appfw::config
