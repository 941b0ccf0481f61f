/*
 * Keeps an element's type code, name and parent, and answers interface queries for IDataElement
 * itself while passing other identifiers down to Unknown.
 */
#include "Element/DataElement.h"

namespace Trellick::SDK {

DataElement::DataElement(const char* className, DataElementType type, IDataElement* pParent)
    : Unknown(className, nullptr), m_type(type), m_pParent(pParent)
{
}

HRESULT DataElement::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IDataElement)
        return GetInterface(AsElement(), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

DataElementType DataElement::GetElementType()
{
    return m_type;
}

const char* DataElement::GetElementName()
{
    return m_name.c_str();
}

void DataElement::SetElementName(const char* name)
{
    // A null name is stored as empty text, so GetElementName never returns null.
    m_name = name != nullptr ? name : "";
}

IDataElement* DataElement::GetParentElement()
{
    return m_pParent;
}

} // namespace Trellick::SDK
