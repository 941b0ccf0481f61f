/*
 * Stores and returns the four text values of an access record, each getter and setter passing
 * straight through to its own TextValue.
 */
#include "ClipMetadata/AccessElement.h"

namespace Trellick::SDK {

AccessElement::AccessElement(IDataElement* pParent)
    : DataElementImpl("AccessElement", DataElementType::Access, pParent)
{
}

const char* AccessElement::GetCreator()
{
    return m_creator.Get();
}

HRESULT AccessElement::SetCreator(const char* value)
{
    return m_creator.Set(value);
}

const char* AccessElement::GetCreationDate()
{
    return m_creationDate.Get();
}

// The date is kept as the text it came in; nothing here parses or checks it, and the HRESULT is
// whatever the text store reports.
HRESULT AccessElement::SetCreationDate(const char* value)
{
    return m_creationDate.Set(value);
}

const char* AccessElement::GetLastUpdatePerson()
{
    return m_lastUpdatePerson.Get();
}

HRESULT AccessElement::SetLastUpdatePerson(const char* value)
{
    return m_lastUpdatePerson.Set(value);
}

const char* AccessElement::GetLastUpdateDate()
{
    return m_lastUpdateDate.Get();
}

HRESULT AccessElement::SetLastUpdateDate(const char* value)
{
    return m_lastUpdateDate.Set(value);
}

} // namespace Trellick::SDK
