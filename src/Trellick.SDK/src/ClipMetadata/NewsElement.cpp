/*
 * Stores the reporter, purpose and object of a news item as text, each setter returning the result
 * of its TextValue.
 */
#include "ClipMetadata/NewsElement.h"

namespace Trellick::SDK {

NewsElement::NewsElement(IDataElement* pParent)
    : DataElementImpl("NewsElement", DataElementType::News, pParent)
{
}

const char* NewsElement::GetReporter()
{
    return m_reporter.Get();
}

HRESULT NewsElement::SetReporter(const char* value)
{
    return m_reporter.Set(value);
}

const char* NewsElement::GetPurpose()
{
    return m_purpose.Get();
}

HRESULT NewsElement::SetPurpose(const char* value)
{
    return m_purpose.Set(value);
}

const char* NewsElement::GetObject()
{
    return m_object.Get();
}

HRESULT NewsElement::SetObject(const char* value)
{
    return m_object.Set(value);
}

} // namespace Trellick::SDK
