/*
 * Keeps text pairs in a sorted map and hands out enumerators over it. One validity flag is shared
 * by the collection and its enumerators: Add, Remove and RemoveAll clear it, Enumerate sets it
 * again.
 */
#include "KeyValue/KeyValueCollection.h"

#include "KeyValue/KeyValueEnumerator.h"

namespace Trellick::SDK {

KeyValueCollection::KeyValueCollection() : Unknown("KeyValueCollection", nullptr) {}

HRESULT KeyValueCollection::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IKeyValueCollection)
        return GetInterface(static_cast<IKeyValueCollection*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

int KeyValueCollection::GetCount()
{
    return static_cast<int>(m_values.size());
}

HRESULT KeyValueCollection::IsContains(const char* key)
{
    if (key == nullptr)
        return E_POINTER;
    return m_values.count(key) != 0 ? S_OK : S_FALSE;
}

HRESULT KeyValueCollection::GetValue(const char* key, const char** pValue)
{
    if (key == nullptr || pValue == nullptr)
        return E_POINTER;
    *pValue = nullptr;
    // S_FALSE with a null value means the key is absent. A found value points into the map, so it
    // must be copied before the pair is overwritten or removed.
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return S_FALSE;
    *pValue = it->second.c_str();
    return S_OK;
}

HRESULT KeyValueCollection::Add(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr)
        return E_POINTER;
    if (*key == '\0')
        return E_INVALIDARG;
    // An existing key gets the new value and the count stays the same. Enumerators become invalid
    // even then.
    m_values[key] = value;
    m_valid = false;
    return S_OK;
}

HRESULT KeyValueCollection::Remove(const char* key)
{
    if (key == nullptr)
        return E_POINTER;
    // Removing an absent key changes nothing, so running enumerators stay usable.
    if (m_values.erase(key) == 0)
        return S_FALSE;
    m_valid = false;
    return S_OK;
}

void KeyValueCollection::RemoveAll()
{
    m_values.clear();
    m_valid = false;
}

HRESULT KeyValueCollection::Enumerate(IKeyValueEnumerator** ppEnumerator)
{
    if (ppEnumerator == nullptr)
        return E_POINTER;
    auto* pEnumerator = new KeyValueEnumerator(this);
    // The flag belongs to the collection, so this also revives older enumerators.
    m_valid = true;
    return pEnumerator->NonDelegatingQueryInterface(IID_IKeyValueEnumerator, reinterpret_cast<void**>(ppEnumerator));
}

} // namespace Trellick::SDK
