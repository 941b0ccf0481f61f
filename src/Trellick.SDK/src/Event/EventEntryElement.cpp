/*
 * Stores the fields of one event and gives them back without interpreting them. Text accessors
 * pass straight through to a text value of their own, and the text setters return what that
 * value's Set returns. The two dates are plain assignments that report S_OK. No setter looks at
 * another field, so they can be called in any order.
 */
#include "Event/EventEntryElement.h"

namespace Trellick::SDK {

EventEntryElement::EventEntryElement(IDataElement* pParent)
    : DataElementImpl("EventEntryElement", DataElementType::EventEntry, pParent)
{
}

const char* EventEntryElement::GetProgramID()
{
    // The pointer comes from the text value itself; no copy is made here for the caller.
    return m_programID.Get();
}

HRESULT EventEntryElement::SetProgramID(const char* value)
{
    return m_programID.Set(value);
}

const char* EventEntryElement::GetProgramName()
{
    return m_programName.Get();
}

HRESULT EventEntryElement::SetProgramName(const char* value)
{
    return m_programName.Set(value);
}

const char* EventEntryElement::GetTargetItemProgramID()
{
    return m_targetItemProgramID.Get();
}

HRESULT EventEntryElement::SetTargetItemProgramID(const char* value)
{
    // Setting the target item's id leaves its name and the event's own program id as they were.
    return m_targetItemProgramID.Set(value);
}

const char* EventEntryElement::GetTargetItemProgramName()
{
    return m_targetItemProgramName.Get();
}

HRESULT EventEntryElement::SetTargetItemProgramName(const char* value)
{
    return m_targetItemProgramName.Set(value);
}

const char* EventEntryElement::GetCoverageID()
{
    return m_coverageID.Get();
}

HRESULT EventEntryElement::SetCoverageID(const char* value)
{
    return m_coverageID.Set(value);
}

const char* EventEntryElement::GetCoverageName()
{
    return m_coverageName.Get();
}

HRESULT EventEntryElement::SetCoverageName(const char* value)
{
    return m_coverageName.Set(value);
}

const char* EventEntryElement::GetTargetItemCoverageID()
{
    return m_targetItemCoverageID.Get();
}

HRESULT EventEntryElement::SetTargetItemCoverageID(const char* value)
{
    return m_targetItemCoverageID.Set(value);
}

const char* EventEntryElement::GetTargetItemCoverageName()
{
    return m_targetItemCoverageName.Get();
}

HRESULT EventEntryElement::SetTargetItemCoverageName(const char* value)
{
    return m_targetItemCoverageName.Set(value);
}

DateTimeOffset EventEntryElement::GetStartDate()
{
    return m_startDate;
}

HRESULT EventEntryElement::SetStartDate(const DateTimeOffset& value)
{
    // The start is not compared with the end: a start of 10:00 with an end of 09:00 is stored and
    // S_OK returned.
    m_startDate = value;
    return S_OK;
}

DateTimeOffset EventEntryElement::GetEndDate()
{
    // Returned by value, so a later SetEndDate does not change a date the caller already has.
    return m_endDate;
}

HRESULT EventEntryElement::SetEndDate(const DateTimeOffset& value)
{
    m_endDate = value;
    return S_OK;
}

const char* EventEntryElement::GetMedia()
{
    return m_media.Get();
}

HRESULT EventEntryElement::SetMedia(const char* value)
{
    return m_media.Set(value);
}

const char* EventEntryElement::GetData1()
{
    return m_data1.Get();
}

HRESULT EventEntryElement::SetData1(const char* value)
{
    return m_data1.Set(value);
}

const char* EventEntryElement::GetData2()
{
    return m_data2.Get();
}

HRESULT EventEntryElement::SetData2(const char* value)
{
    return m_data2.Set(value);
}

} // namespace Trellick::SDK
