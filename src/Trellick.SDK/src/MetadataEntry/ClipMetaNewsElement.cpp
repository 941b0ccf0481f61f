/*
 * Keeps reporter, purpose and object as three separate texts, so setting one leaves the others
 * alone. Each setter returns the result of its TextValue.
 */
#include "MetadataEntry/ClipMetaNewsElement.h"

namespace Trellick::SDK {

ClipMetaNewsElement::ClipMetaNewsElement(IDataElement* pParent)
    : DataElementImpl("ClipMetaNewsElement", DataElementType::ClipMetaNews, pParent)
{
}

const char* ClipMetaNewsElement::GetReporter()
{
    return m_reporter.Get();
}

HRESULT ClipMetaNewsElement::SetReporter(const char* value)
{
    return m_reporter.Set(value);
}

const char* ClipMetaNewsElement::GetPurpose()
{
    return m_purpose.Get();
}

HRESULT ClipMetaNewsElement::SetPurpose(const char* value)
{
    return m_purpose.Set(value);
}

const char* ClipMetaNewsElement::GetObjects()
{
    // Despite the plural, this returns the one text that SetObject stores.
    return m_object.Get();
}

HRESULT ClipMetaNewsElement::SetObject(const char* value)
{
    return m_object.Set(value);
}

} // namespace Trellick::SDK
