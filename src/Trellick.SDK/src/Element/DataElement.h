#pragma once

#include <string>

#include "Trellick/SDK/IDataElement.h"
#include "appfw/Unknown.h"

namespace Trellick::SDK {

// What every element shares: its type code, its name and a parent pointer
// that holds no reference, so a child never keeps its parent alive.
class DataElement : public Unknown, public IDataElement
{
public:
    DataElement(const char* className, DataElementType type, IDataElement* pParent);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    DataElementType GetElementType() override;
    const char* GetElementName() override;
    void SetElementName(const char* name) override;
    IDataElement* GetParentElement() override;

    // This element's IDataElement part: the parent of the elements it owns.
    IDataElement* AsElement() { return static_cast<IDataElement*>(this); }

private:
    DataElementType m_type;
    std::string m_name;
    IDataElement* m_pParent;
};

} // namespace Trellick::SDK
