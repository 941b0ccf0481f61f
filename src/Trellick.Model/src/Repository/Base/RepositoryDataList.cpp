/*
 * Keeps an ordered list of records and owns one reference to each entry, released when the entry
 * is removed or the list is destroyed.
 */
#include "Repository/Base/RepositoryDataList.h"

namespace Trellick::Model::Repository {

RepositoryDataList::RepositoryDataList() : Unknown("RepositoryDataList", nullptr) {}

RepositoryDataList::RepositoryDataList(std::vector<IRepositoryData*>& records)
    : Unknown("RepositoryDataList", nullptr), m_records(std::move(records))
{
    // The references move over with the pointers and no AddRef is made, so the caller must not
    // release these records afterwards.
    records.clear();
}

RepositoryDataList::~RepositoryDataList()
{
    RemoveAll();
}

HRESULT RepositoryDataList::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IRepositoryDataList)
        return GetInterface(static_cast<IRepositoryDataList*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

int RepositoryDataList::GetCount()
{
    return static_cast<int>(m_records.size());
}

IRepositoryData* RepositoryDataList::GetAt(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    // Borrowed: a caller that keeps the record beyond its stay in the list must call AddRef.
    return m_records[static_cast<size_t>(index)];
}

HRESULT RepositoryDataList::InsertAt(int index, IRepositoryData* pData)
{
    if (pData == nullptr)
        return E_POINTER;
    pData->AddRef();
    // An index outside the list appends: with three records, 1 inserts before the second, while 3
    // or -1 adds at the end.
    if (index >= 0 && index < GetCount())
        m_records.insert(m_records.begin() + index, pData);
    else
        m_records.push_back(pData);
    return S_OK;
}

HRESULT RepositoryDataList::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return E_INVALIDARG;
    IRepositoryData* pData = m_records[static_cast<size_t>(index)];
    m_records.erase(m_records.begin() + index);
    pData->Release();
    return S_OK;
}

void RepositoryDataList::RemoveAll()
{
    std::vector<IRepositoryData*> records;
    // The list is already empty when the releases begin, so code run by a record's destruction
    // finds no half-released entries.
    records.swap(m_records);
    for (IRepositoryData* pData : records)
        pData->Release();
}

} // namespace Trellick::Model::Repository
