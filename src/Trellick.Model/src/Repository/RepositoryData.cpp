/*
 * Reads and writes a record's values through the map from identifier to property holder, which the
 * derived class fills with AddProperty. Both accessors look the identifier up first and answer
 * E_INVALIDARG for one that was never registered. Writes and non-text reads then go straight to
 * the holder, while text is measured and copied out here.
 */
#include "Repository/RepositoryData.h"

#include <cstring>

namespace Trellick::Model::Repository {

RepositoryData::RepositoryData(const char* name, RepositoryDataType type) : Unknown(name, nullptr), m_type(type) {}

RepositoryData::~RepositoryData() = default;

HRESULT RepositoryData::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IRepositoryData)
        return GetInterface(static_cast<IRepositoryData*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

RepositoryDataType RepositoryData::GetDataType()
{
    return m_type;
}

HRESULT RepositoryData::GetPropertyValue(int id, void* buffer, int size, int* pNeeded)
{
    const auto it = m_properties.find(id);
    if (it == m_properties.end())
        return E_INVALIDARG;
    RepositoryDataProperty& property = *it->second;
    if (!property.IsString())
        return property.GetValue(buffer, size, pNeeded);

    const char* pText = nullptr;
    const HRESULT hr = property.GetValue(&pText, static_cast<int>(sizeof(pText)), nullptr);
    if (FAILED(hr))
        return hr;
    const size_t length = std::strlen(pText);
    if (buffer != nullptr)
    {
        // The terminator needs room too: "abc" takes size 4, so size 3 gives E_OUTOFMEMORY with 4
        // in pNeeded and leaves the buffer untouched.
        if (size < 0 || length >= static_cast<size_t>(size))
        {
            if (pNeeded != nullptr)
                *pNeeded = static_cast<int>(length + 1);
            return E_OUTOFMEMORY;
        }
        std::memset(buffer, 0, static_cast<size_t>(size));
        std::memcpy(buffer, pText, length + 1);
    }
    else if (pNeeded == nullptr)
    {
        return E_POINTER;
    }
    // A null buffer with pNeeded set is a pure size query and ends here with the same count,
    // terminator included.
    if (pNeeded != nullptr)
        *pNeeded = static_cast<int>(length + 1);
    return S_OK;
}

HRESULT RepositoryData::SetPropertyValue(int id, const void* value, int size)
{
    const auto it = m_properties.find(id);
    if (it == m_properties.end())
        return E_INVALIDARG;
    return it->second->SetValue(value, size);
}

} // namespace Trellick::Model::Repository
