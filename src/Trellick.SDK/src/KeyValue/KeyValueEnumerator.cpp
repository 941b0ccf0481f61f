/*
 * Walks the collection by key instead of holding a map iterator between calls. Next and Skip both
 * ask Position for the start and record each pair through MovePast; both refuse to run while the
 * collection is marked as changed.
 */
#include "KeyValue/KeyValueEnumerator.h"

namespace Trellick::SDK {

KeyValueEnumerator::KeyValueEnumerator(KeyValueCollection* pCollection)
    : Unknown("KeyValueEnumerator", nullptr), m_pCollection(pCollection)
{
}

HRESULT KeyValueEnumerator::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IKeyValueEnumerator)
        return GetInterface(static_cast<IKeyValueEnumerator*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

KeyValueCollection::Values::const_iterator KeyValueEnumerator::Position() const
{
    const KeyValueCollection::Values& values = m_pCollection->GetValues();
    // Searching by key works even if that pair is gone: with "b" passed and then removed from a,
    // b, c, upper_bound("b") gives c.
    return m_started ? values.upper_bound(m_lastKey) : values.begin();
}

void KeyValueEnumerator::MovePast(KeyValueCollection::Values::const_iterator it)
{
    m_started = true;
    m_lastKey = it->first;
}

HRESULT KeyValueEnumerator::Next(int count, const char** keys, const char** values, int* pFetched)
{
    if (count < 1)
        return E_INVALIDARG;
    if (keys == nullptr || values == nullptr)
        return E_POINTER;
    // For a single pair the return code already tells whether it was fetched; larger requests need
    // the count.
    if (count >= 2 && pFetched == nullptr)
        return E_POINTER;
    // The outputs are cleared before the validity check, so the caller finds nulls and 0 on
    // AFW_E_ENUM_INVALID too.
    for (int i = 0; i < count; ++i)
    {
        keys[i] = nullptr;
        values[i] = nullptr;
    }
    if (pFetched != nullptr)
        *pFetched = 0;
    if (!m_pCollection->IsValid())
        return AFW_E_ENUM_INVALID;

    const auto end = m_pCollection->GetValues().end();
    int fetched = 0;
    for (auto it = Position(); fetched < count && it != end; ++it, ++fetched)
    {
        keys[fetched] = it->first.c_str();
        values[fetched] = it->second.c_str();
        MovePast(it);
    }
    if (pFetched != nullptr)
        *pFetched = fetched;
    // With three pairs and a count of 2, the first call gives S_OK and the second S_FALSE with one
    // pair fetched.
    return fetched == count ? S_OK : S_FALSE;
}

HRESULT KeyValueEnumerator::Skip(int count)
{
    if (count < 0)
        return E_INVALIDARG;
    if (!m_pCollection->IsValid())
        return AFW_E_ENUM_INVALID;
    if (count == 0)
        return S_OK;
    const auto end = m_pCollection->GetValues().end();
    int skipped = 0;
    for (auto it = Position(); skipped < count && it != end; ++it, ++skipped)
        MovePast(it);
    return skipped == count ? S_OK : S_FALSE;
}

void KeyValueEnumerator::Reset()
{
    m_started = false;
    m_lastKey.clear();
    // This makes the collection's other enumerators usable again as well; they go on from their
    // own last key.
    m_pCollection->SetValid();
}

} // namespace Trellick::SDK
