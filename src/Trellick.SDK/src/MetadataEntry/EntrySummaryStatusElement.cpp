/*
 * Passes the progress, error and message texts of a delivery status straight through to three
 * TextValue members. Progress is text as well: no number is parsed and no range is checked here.
 */
#include "MetadataEntry/EntrySummaryStatusElement.h"

namespace Trellick::SDK {

EntrySummaryStatusElement::EntrySummaryStatusElement(IDataElement* pParent)
    : DataElementImpl("EntrySummaryStatusElement", DataElementType::EntrySummaryStatus, pParent)
{
}

const char* EntrySummaryStatusElement::GetProgress()
{
    return m_progress.Get();
}

HRESULT EntrySummaryStatusElement::SetProgress(const char* value)
{
    return m_progress.Set(value);
}

const char* EntrySummaryStatusElement::GetError()
{
    return m_error.Get();
}

HRESULT EntrySummaryStatusElement::SetError(const char* value)
{
    return m_error.Set(value);
}

// Returns the single text behind SetMessage, despite the plural name.
const char* EntrySummaryStatusElement::GetMessages()
{
    return m_message.Get();
}

HRESULT EntrySummaryStatusElement::SetMessage(const char* value)
{
    return m_message.Set(value);
}

} // namespace Trellick::SDK
