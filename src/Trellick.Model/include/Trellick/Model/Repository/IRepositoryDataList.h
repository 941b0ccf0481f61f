#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IRepositoryDataList = {0x21C6B14A, 0xD616, 0x421A, {0xBD, 0xA7, 0xA6, 0x03, 0x80, 0xE3, 0xF1, 0xD3}};

// A list of records; each element holds one reference on its record.
struct IRepositoryDataList : public IUnknown
{
    virtual int GetCount() = 0;
    // The record at index without a reference added, or null outside the list.
    virtual IRepositoryData* GetAt(int index) = 0;
    // Inserts before index; an index outside the list appends.
    virtual HRESULT InsertAt(int index, IRepositoryData* pData) = 0;
    virtual HRESULT RemoveAt(int index) = 0;
    virtual void RemoveAll() = 0;
};

} // namespace Trellick::Model::Repository
