#pragma once

#include "Trellick/SDK/IDataElementEnumerator.h"
#include "appfw/Unknown.h"

namespace Trellick::SDK {

class DataElementList;

// Walks a list's children by index; keeps the list alive while it lives. A
// position left beyond the end by a shrinking list simply reads as the end.
class DataElementEnumerator : public Unknown, public IDataElementEnumerator
{
public:
    explicit DataElementEnumerator(DataElementList* pList);
    ~DataElementEnumerator() override;

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT Next(int count, IDataElement** ppOut, int* pFetched) override;
    HRESULT Skip(int count) override;
    void Reset() override;

private:
    DataElementList* m_pElemList;
    int m_position = 0;
};

} // namespace Trellick::SDK
