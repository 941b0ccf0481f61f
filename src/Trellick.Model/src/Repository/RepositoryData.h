#pragma once

#include <map>
#include <memory>
#include <stdexcept>

#include "Repository/RepositoryDataPropertyT.h"
#include "Trellick/Model/Repository/IRepositoryData.h"
#include "Trellick/Model/Repository/RepositoryException.h"
#include "appfw/Unknown.h"

namespace Trellick::Model::Repository {

// Base of every record: the record kind and a map from property identifier to
// the holder of its value. The set of identifiers is fixed by the constructor of
// the derived class.
class RepositoryData : public Unknown, public IRepositoryData
{
public:
    RepositoryData(const char* name, RepositoryDataType type);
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
        m_properties.emplace(id, std::make_unique<RepositoryDataPropertyT<T>>(std::move(initial)));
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
    std::map<int, std::unique_ptr<RepositoryDataProperty>> m_properties;
};

} // namespace Trellick::Model::Repository
