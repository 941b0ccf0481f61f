#include "Repository/Base/RepositoryData.h"

#include <cstring>

namespace Trellick::Model::Repository {

namespace {

// A property's share of its record's memory at most: the map's node (three
// links and the colour, then the pair) and the largest holder, a text's.
constexpr size_t kPropertyBytes = 4 * sizeof(void*) + sizeof(std::pair<const int, RepositoryDataProperty*>) +
                                  sizeof(RepositoryDataPropertyT<std::string>);
// The first block when the record does not tell its size; a larger record
// takes one or two blocks more.
constexpr size_t kDefaultFirstBlockBytes = 1024;

} // namespace

RepositoryData::RepositoryData(const char* name, RepositoryDataType type, size_t propertyCount)
    : Unknown(name, nullptr),
      m_type(type),
      m_arena(propertyCount > 0 ? propertyCount * kPropertyBytes : kDefaultFirstBlockBytes),
      m_properties(&m_arena)
{
}

RepositoryData::~RepositoryData()
{
    for (auto& property : m_properties)
        property.second->~RepositoryDataProperty();
}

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
