/*
 * Keeps four plain texts and one status child. The text accessors forward to their TextValue,
 * while the status goes through a ChildElement that creates, returns and deletes it.
 */
#include "MetadataEntry/EntrySummaryElement.h"

#include "MetadataEntry/EntrySummaryStatusElement.h"

namespace Trellick::SDK {

EntrySummaryElement::EntrySummaryElement(IDataElement* pParent)
    : DataElementImpl("EntrySummaryElement", DataElementType::EntrySummary, pParent)
{
}

IEntrySummaryStatusElement* EntrySummaryElement::GetStatus()
{
    return m_status.Get();
}

// Makes the status with this element as its parent. The rule here is CreateRule::Tree, while the
// children of MetadataEntryElement are made with CreateRule::ShotEntry.
HRESULT EntrySummaryElement::CreateStatus(IEntrySummaryStatusElement** ppOut)
{
    return m_status.Create<EntrySummaryStatusElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT EntrySummaryElement::DeleteStatus()
{
    return m_status.Delete();
}

const char* EntrySummaryElement::GetPreparing()
{
    return m_preparing.Get();
}

HRESULT EntrySummaryElement::SetPreparing(const char* value)
{
    return m_preparing.Set(value);
}

const char* EntrySummaryElement::GetSent()
{
    return m_sent.Get();
}

HRESULT EntrySummaryElement::SetSent(const char* value)
{
    return m_sent.Set(value);
}

const char* EntrySummaryElement::GetError()
{
    return m_error.Get();
}

HRESULT EntrySummaryElement::SetError(const char* value)
{
    return m_error.Set(value);
}

// The plural getter reads the one text that SetMessage writes; there is no list behind it.
const char* EntrySummaryElement::GetMessages()
{
    return m_message.Get();
}

HRESULT EntrySummaryElement::SetMessage(const char* value)
{
    return m_message.Set(value);
}

} // namespace Trellick::SDK
