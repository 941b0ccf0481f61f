#pragma once

#include <vector>

#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "appfw/Unknown.h"

namespace Trellick::Model::Repository {

// A list of records, each element holding one reference on its record.
class RepositoryDataList : public Unknown, public IRepositoryDataList
{
public:
    RepositoryDataList();
    // Takes over the records and the references they carry; records is left empty.
    explicit RepositoryDataList(std::vector<IRepositoryData*>& records);
    ~RepositoryDataList() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    int GetCount() override;
    IRepositoryData* GetAt(int index) override;
    HRESULT InsertAt(int index, IRepositoryData* pData) override;
    HRESULT RemoveAt(int index) override;
    void RemoveAll() override;

private:
    std::vector<IRepositoryData*> m_records;
};

} // namespace Trellick::Model::Repository
