#pragma once

#include <map>
#include <memory_resource>
#include <new>
#include <stdexcept>

#include "Repository/Base/RepositoryDataPropertyT.h"
#include "Trellick/Model/Repository/IRepositoryData.h"
#include "Trellick/Model/Repository/RepositoryException.h"
#include "appfw/Unknown.h"

namespace Trellick::Model::Repository {

// Base of every record: the record kind and a map from property identifier to
// the holder of its value. The set of identifiers is fixed by the constructor of
// the derived class. The map's nodes and the holders live in a few blocks of
// the record's own, taken and given back whole: a record of thirty properties
// costs a handful of heap allocations, not sixty.
class RepositoryData : public Unknown, public IRepositoryData
{
public:
    // propertyCount: how many properties the derived class adds, which sizes
    // the first block of their memory (0: a block of a smaller record).
    RepositoryData(const char* name, RepositoryDataType type, size_t propertyCount = 0);
    ~RepositoryData() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    RepositoryDataType GetDataType() override;
    HRESULT GetPropertyValue(int id, void* buffer, int size, int* pNeeded) override;
    HRESULT SetPropertyValue(int id, const void* value, int size) override;

protected:
    template <class T>
    void AddProperty(int id, T initial)
    {
        if (m_properties.count(id) != 0)
            throw std::invalid_argument("Already exist.");
        using Holder = RepositoryDataPropertyT<T>;
        Holder* pHolder = ::new (m_arena.allocate(sizeof(Holder), alignof(Holder))) Holder(std::move(initial));
        try
        {
            m_properties.emplace(id, pHolder);
        }
        catch (...)
        {
            pHolder->~Holder();
            throw;
        }
    }

    // Reads a property as the type it was registered with (const char* for text).
    template <class T>
    T GetPropertyValueT(int id, int* pNeeded)
    {
        const auto it = m_properties.find(id);
        if (it == m_properties.end())
            throw RepositoryException(RepositoryException::FormatMessage("Not found property value. -> ID:%d", id),
                                      E_INVALIDARG);
        T value{};
        if (FAILED(it->second->GetValue(&value, static_cast<int>(sizeof(T)), pNeeded)))
            throw RepositoryException(RepositoryException::FormatMessage("Failed to get property value. -> ID:%d", id),
                                      E_INVALIDARG);
        return value;
    }

private:
    RepositoryDataType m_type;
    // Declared before the map: it outlives the nodes and the holders.
    std::pmr::monotonic_buffer_resource m_arena;
    // The holders are destroyed by the record's destructor; their memory goes with the arena.
    std::pmr::map<int, RepositoryDataProperty*> m_properties;
};

} // namespace Trellick::Model::Repository
