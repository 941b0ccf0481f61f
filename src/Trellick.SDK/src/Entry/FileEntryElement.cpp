/*
 * Stores what is known of one file: copied texts and an update time. It only records the content's
 * address and type, and does not fetch or open the file.
 */
#include "Entry/FileEntryElement.h"

namespace Trellick::SDK {

FileEntryElement::FileEntryElement(IDataElement* pParent)
    : DataElementImpl("FileEntryElement", DataElementType::FileEntry, pParent)
{
}

const char* FileEntryElement::GetTitle()
{
    return m_title.Get();
}

HRESULT FileEntryElement::SetTitle(const char* value)
{
    return m_title.Set(value);
}

const char* FileEntryElement::GetID()
{
    return m_id.Get();
}

HRESULT FileEntryElement::SetID(const char* value)
{
    return m_id.Set(value);
}

const char* FileEntryElement::GetContentType()
{
    return m_contentType.Get();
}

HRESULT FileEntryElement::SetContentType(const char* value)
{
    return m_contentType.Set(value);
}

DateTimeOffset FileEntryElement::GetUpdated()
{
    // Returns a copy, so a value already read does not change with a later SetUpdated.
    return m_updated;
}

HRESULT FileEntryElement::SetUpdated(const DateTimeOffset& value)
{
    m_updated = value;
    return S_OK;
}

const char* FileEntryElement::GetContentSrc()
{
    return m_contentSrc.Get();
}

HRESULT FileEntryElement::SetContentSrc(const char* value)
{
    // Replacing the text ends the life of a pointer got earlier from GetContentSrc; null is
    // refused and changes nothing.
    return m_contentSrc.Set(value);
}

} // namespace Trellick::SDK
