/*
 * Declares the element that holds one event: ids and names of a program and a coverage, the same
 * four for the target item, a start and an end date, and three further texts. Each field has a
 * getter and setter pair of its own behind IEventEntryElement, and none of them ties one field to
 * another. Code that fills an element must therefore set an id and its name separately.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEventEntryElement.h"

namespace Trellick::SDK {

// An event of the service, read from the event list or built for sending.
class EventEntryElement : public DataElementImpl<IEventEntryElement, IID_IEventEntryElement>
{
public:
    explicit EventEntryElement(IDataElement* pParent);

    const char* GetProgramID() override;
    HRESULT SetProgramID(const char* value) override;
    const char* GetProgramName() override;
    HRESULT SetProgramName(const char* value) override;
    // Not a fallback to GetProgramID: the two ids are stored apart, and leaving one unset does not
    // bring up the other.
    const char* GetTargetItemProgramID() override;
    HRESULT SetTargetItemProgramID(const char* value) override;
    const char* GetTargetItemProgramName() override;
    HRESULT SetTargetItemProgramName(const char* value) override;
    const char* GetCoverageID() override;
    HRESULT SetCoverageID(const char* value) override;
    const char* GetCoverageName() override;
    HRESULT SetCoverageName(const char* value) override;
    const char* GetTargetItemCoverageID() override;
    HRESULT SetTargetItemCoverageID(const char* value) override;
    const char* GetTargetItemCoverageName() override;
    HRESULT SetTargetItemCoverageName(const char* value) override;
    DateTimeOffset GetStartDate() override;
    HRESULT SetStartDate(const DateTimeOffset& value) override;
    DateTimeOffset GetEndDate() override;
    HRESULT SetEndDate(const DateTimeOffset& value) override;
    const char* GetMedia() override;
    HRESULT SetMedia(const char* value) override;
    const char* GetData1() override;
    HRESULT SetData1(const char* value) override;
    const char* GetData2() override;
    HRESULT SetData2(const char* value) override;

private:
    TextValue m_programID;
    TextValue m_programName;
    TextValue m_targetItemProgramID;
    TextValue m_targetItemProgramName;
    TextValue m_coverageID;
    TextValue m_coverageName;
    TextValue m_targetItemCoverageID;
    TextValue m_targetItemCoverageName;
    // No flag beside the dates records whether they were set, and the getters return them by
    // value, so there is no null pointer to tell an unset date.
    DateTimeOffset m_startDate;
    DateTimeOffset m_endDate;
    TextValue m_media;
    TextValue m_data1;
    TextValue m_data2;
};

} // namespace Trellick::SDK
