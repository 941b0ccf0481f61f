/*
 * Implements a note item whose setters pass their text to a TextValue and return the result of
 * that call, with the getters reading the same two members.
 */
#include "User/UserNoteItemElement.h"

namespace Trellick::SDK {

UserNoteItemElement::UserNoteItemElement(IDataElement* pParent)
    : DataElementImpl("UserNoteItemElement", DataElementType::UserNoteItem, pParent)
{
}

const char* UserNoteItemElement::GetName()
{
    return m_name.Get();
}

HRESULT UserNoteItemElement::SetName(const char* value)
{
    return m_name.Set(value);
}

const char* UserNoteItemElement::GetValue()
{
    return m_value.Get();
}

HRESULT UserNoteItemElement::SetValue(const char* value)
{
    return m_value.Set(value);
}

} // namespace Trellick::SDK
