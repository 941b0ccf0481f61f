#pragma once

#include <vector>

#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IDataElementList.h"
#include "comptr.h"

namespace Trellick::SDK {

// An ordered list of children that the list makes itself (OnCreateElement),
// each held by one reference. One validity flag serves all enumerators: every
// change clears it, EnumerateElements and an enumerator's Reset set it.
class DataElementList : public DataElementImpl<IDataElementList, IID_IDataElementList>
{
public:
    DataElementList(const char* className, DataElementType type, IDataElement* pParent);
    ~DataElementList() override;

    int GetElementCount() override;
    IDataElement* GetElement(int index) override;
    HRESULT InsertElement(int index, IDataElement** ppOut) override;
    HRESULT InsertElement(int index, const GUID& iid, void** ppOut) override;
    HRESULT RemoveElement(IDataElement* pElement) override;
    HRESULT RemoveElement(const char* name) override;
    HRESULT RemoveElement(int index) override;
    void RemoveAllElements() override;
    HRESULT EnumerateElements(IDataElementEnumerator** ppOut) override;

    bool IsEnumerationValid() const { return m_enumerationValid; }
    void SetEnumerationValid() { m_enumerationValid = true; }

protected:
    // A new element of the list's element class, reference count zero, whose
    // parent is this list.
    virtual DataElement* OnCreateElement() = 0;

private:
    void Erase(size_t position);

    std::vector<ComPtr<IDataElement>> m_children;
    bool m_enumerationValid = true;
};

} // namespace Trellick::SDK
