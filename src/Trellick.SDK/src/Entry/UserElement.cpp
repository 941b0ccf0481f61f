/*
 * Serves a person's name and URI from two text values, to which the accessors pass straight
 * through.
 */
#include "Entry/UserElement.h"

namespace Trellick::SDK {

UserElement::UserElement(IDataElement* pParent)
    : DataElementImpl("UserElement", DataElementType::User, pParent)
{
}

const char* UserElement::GetName()
{
    return m_name.Get();
}

HRESULT UserElement::SetName(const char* value)
{
    // Set's own HRESULT is passed on, so a caller sees its failure.
    return m_name.Set(value);
}

const char* UserElement::GetURI()
{
    return m_uri.Get();
}

HRESULT UserElement::SetURI(const char* value)
{
    return m_uri.Set(value);
}

} // namespace Trellick::SDK
