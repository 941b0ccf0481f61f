/*
 * Backs the expiration part of an entry's content with two text values. Hours and deadline pass
 * through as text, with no parsing here, and each setter returns the HRESULT of the value it
 * stores into.
 */
#include "MetadataEntry/EntryContentExpirationElement.h"

namespace Trellick::SDK {

EntryContentExpirationElement::EntryContentExpirationElement(IDataElement* pParent)
    : DataElementImpl("EntryContentExpirationElement", DataElementType::EntryContentExpiration, pParent)
{
}

const char* EntryContentExpirationElement::GetRecordHours()
{
    return m_recordHours.Get();
}

HRESULT EntryContentExpirationElement::SetRecordHours(const char* value)
{
    return m_recordHours.Set(value);
}

const char* EntryContentExpirationElement::GetDeadline()
{
    return m_deadline.Get();
}

HRESULT EntryContentExpirationElement::SetDeadline(const char* value)
{
    return m_deadline.Set(value);
}

} // namespace Trellick::SDK
