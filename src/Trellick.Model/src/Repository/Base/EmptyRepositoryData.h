/*
 * Provides a record that holds no properties and is told apart by its kind and by the interface it
 * answers to in QueryInterface.
 */
#pragma once

#include "Repository/Base/RecordAccessors.h"
#include "Repository/Base/RepositoryData.h"

namespace Trellick::Model::Repository {

// A record without properties behind its own record interface TInterface.
template <class TInterface>
class EmptyRepositoryData : public RepositoryData, public TInterface
{
public:
    EmptyRepositoryData(const char* name, RepositoryDataType type, const GUID& iid)
        : RepositoryData(name, type), m_iid(iid)
    {
    }

    DECLARE_REPOSITORY_DATA

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == m_iid)
            return GetInterface(static_cast<TInterface*>(this), ppOut);
        return RepositoryData::NonDelegatingQueryInterface(iid, ppOut);
    }

private:
    // Held as a reference, so the GUID given to the constructor must outlive the record; a
    // namespace-level constant does.
    const GUID& m_iid;
};

} // namespace Trellick::Model::Repository
