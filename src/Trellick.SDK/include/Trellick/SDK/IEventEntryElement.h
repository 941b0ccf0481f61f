/*
 * Declares a flat node for an event of the service, with no child nodes: identifiers and names are
 * texts, and the period is a pair of dates. The programme and the coverage have the same shape, an
 * id and a name of their own plus an id and a name for the targeted item.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEventEntryElement = {0xbfd3d27f, 0x6e02, 0x406c, {0x89, 0x58, 0xbb, 0x95, 0x70, 0xa2, 0x8b, 0x20}};

// An event of the service: a programme and a coverage, each with the item it
// targets, over a period, with a medium and two free data texts.
struct IEventEntryElement : public IDataElement
{
    virtual const char* GetProgramID() = 0;
    virtual HRESULT SetProgramID(const char* value) = 0;
    virtual const char* GetProgramName() = 0;
    virtual HRESULT SetProgramName(const char* value) = 0;
    // The target item's id is separate from the event's own programme id above, and setting one is
    // a different call from setting the other.
    virtual const char* GetTargetItemProgramID() = 0;
    virtual HRESULT SetTargetItemProgramID(const char* value) = 0;
    virtual const char* GetTargetItemProgramName() = 0;
    virtual HRESULT SetTargetItemProgramName(const char* value) = 0;
    virtual const char* GetCoverageID() = 0;
    virtual HRESULT SetCoverageID(const char* value) = 0;
    virtual const char* GetCoverageName() = 0;
    virtual HRESULT SetCoverageName(const char* value) = 0;
    virtual const char* GetTargetItemCoverageID() = 0;
    virtual HRESULT SetTargetItemCoverageID(const char* value) = 0;
    virtual const char* GetTargetItemCoverageName() = 0;
    virtual HRESULT SetTargetItemCoverageName(const char* value) = 0;
    // Start and end are set one at a time, and the signatures promise no check that the start
    // comes first.
    virtual DateTimeOffset GetStartDate() = 0;
    virtual HRESULT SetStartDate(const DateTimeOffset& value) = 0;
    virtual DateTimeOffset GetEndDate() = 0;
    virtual HRESULT SetEndDate(const DateTimeOffset& value) = 0;
    virtual const char* GetMedia() = 0;
    virtual HRESULT SetMedia(const char* value) = 0;
    virtual const char* GetData1() = 0;
    virtual HRESULT SetData1(const char* value) = 0;
    virtual const char* GetData2() = 0;
    virtual HRESULT SetData2(const char* value) = 0;
};

} // namespace Trellick::SDK
