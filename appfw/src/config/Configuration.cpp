/*
 * Stores properties twice, in a map for lookup by identifier and in a vector for the order of
 * adding, and both must change together. The store owns one reference to each property and adds
 * another for each pointer it hands out, so a property a caller still holds outlives its removal.
 * Adding or removing properties clears m_valid, which stops enumerators that walk the vector.
 */
#include "config/Configuration.h"

#include <algorithm>

#include "config/ConfigurationProperty.h"
#include "config/ConfigurationPropertyEnumerator.h"

namespace appfw::config {

Configuration::Configuration() : Unknown("Configuration", nullptr) {}

Configuration::~Configuration()
{
    RemoveAllProperties();
}

HRESULT Configuration::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IConfiguration)
        return GetInterface(static_cast<IConfiguration*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT Configuration::GetPropertyCount(int* pCount)
{
    if (pCount == nullptr)
        return E_POINTER;
    *pCount = static_cast<int>(m_order.size());
    return S_OK;
}

HRESULT Configuration::IsContains(const char* id)
{
    if (id == nullptr)
        return E_POINTER;
    if (id[0] == '\0')
        return E_INVALIDARG;
    // S_FALSE is a success code too, so callers have to compare with S_OK instead of testing for
    // failure.
    return m_index.count(id) != 0 ? S_OK : S_FALSE;
}

HRESULT Configuration::GetProperty(const char* id, IConfigurationProperty** ppProperty)
{
    if (id == nullptr)
        return E_POINTER;
    if (id[0] == '\0')
        return E_INVALIDARG;
    if (ppProperty == nullptr)
        return E_POINTER;
    const auto found = m_index.find(id);
    if (found == m_index.end())
        return AFW_E_NOT_FOUND;
    *ppProperty = found->second;
    (*ppProperty)->AddRef();
    return S_OK;
}

HRESULT Configuration::AddProperty(const char* id, bool readOnly, bool encrypt, ValueType type,
                                   IConfigurationProperty** ppProperty)
{
    if (id == nullptr)
        return E_POINTER;
    // The range test relies on INT and STRING being the first and last of the usable types.
    if (id[0] == '\0' || type < ValueType::INT || type > ValueType::STRING)
        return E_INVALIDARG;
    if (ppProperty == nullptr)
        return E_POINTER;
    if (m_index.count(id) != 0)
        return AFW_E_ALREADY_EXISTS;

    IConfigurationProperty* pProperty = nullptr;
    const HRESULT hr = (new ConfigurationProperty(id, readOnly, encrypt, type))
                           ->NonDelegatingQueryInterface(IID_IConfigurationProperty,
                                                         reinterpret_cast<void**>(&pProperty));
    if (FAILED(hr))
        return hr;
    m_index.emplace(id, pProperty);
    m_order.push_back(pProperty);
    m_valid = false;
    *ppProperty = pProperty;
    // The reference from creation stays with the store until removal; this one belongs to the
    // caller.
    pProperty->AddRef();
    return S_OK;
}

HRESULT Configuration::RemoveProperty(const char* id)
{
    if (id == nullptr)
        return E_POINTER;
    const auto found = m_index.find(id);
    if (found == m_index.end())
        return S_FALSE;
    IConfigurationProperty* pProperty = found->second;
    // The vector entry goes before the Release below, because the comparison still needs a live
    // object.
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(),
                                 [pProperty](IConfigurationProperty* p) { return IsEqualObject(p, pProperty); }),
                  m_order.end());
    m_index.erase(found);
    m_valid = false;
    pProperty->Release();
    return S_OK;
}

HRESULT Configuration::RemoveAllProperties()
{
    // Both containers are emptied before the first Release, so the store no longer refers to a
    // property that a Release may destroy.
    std::vector<IConfigurationProperty*> order;
    order.swap(m_order);
    m_index.clear();
    m_valid = false;
    for (IConfigurationProperty* pProperty : order)
        pProperty->Release();
    return S_OK;
}

HRESULT Configuration::GetPropertyEnumerator(IConfigurationPropertyEnumerator** ppEnumerator)
{
    if (ppEnumerator == nullptr)
        return E_POINTER;
    // Without this, an enumerator made after AddProperty would fail at its first Next.
    m_valid = true;
    return (new ConfigurationPropertyEnumerator(this))
        ->NonDelegatingQueryInterface(IID_IConfigurationPropertyEnumerator, reinterpret_cast<void**>(ppEnumerator));
}

} // namespace appfw::config
