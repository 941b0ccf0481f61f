#pragma once

#include "Element/DataElement.h"

namespace Trellick::SDK {

// Base of a concrete element class: the DataElement part plus the class's own
// interface TInterface (identifier Iid), one object with one reference count.
// Slots 0 to 6 reached through TInterface do what they do through IDataElement.
template <class TInterface, const GUID& Iid>
class DataElementImpl : public DataElement, public TInterface
{
public:
    DataElementImpl(const char* className, DataElementType type, IDataElement* pParent)
        : DataElement(className, type, pParent)
    {
    }

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == Iid)
            return GetInterface(static_cast<TInterface*>(this), ppOut);
        return DataElement::NonDelegatingQueryInterface(iid, ppOut);
    }

    DataElementType GetElementType() override { return DataElement::GetElementType(); }
    const char* GetElementName() override { return DataElement::GetElementName(); }
    void SetElementName(const char* name) override { DataElement::SetElementName(name); }
    IDataElement* GetParentElement() override { return DataElement::GetParentElement(); }
};

} // namespace Trellick::SDK
