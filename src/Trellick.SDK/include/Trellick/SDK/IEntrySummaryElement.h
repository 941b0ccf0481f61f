/*
 * Declares a node that sums up the delivery of a metadata entry through texts and a child status
 * node. Error and message texts exist here and on the status child as well, so a reader has to
 * choose the level it means.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IEntrySummaryStatusElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEntrySummaryElement = {0x6C8BF4BA, 0x2FD7, 0x4DFE, {0xB2, 0x22, 0x67, 0x7D, 0xB9, 0x18, 0x09, 0xAA}};

// The delivery summary of a metadata entry.
struct IEntrySummaryElement : public IDataElement
{
    virtual IEntrySummaryStatusElement* GetStatus() = 0;
    virtual HRESULT CreateStatus(IEntrySummaryStatusElement** ppOut) = 0;
    virtual HRESULT DeleteStatus() = 0;
    virtual const char* GetPreparing() = 0;
    virtual HRESULT SetPreparing(const char* value) = 0;
    virtual const char* GetSent() = 0;
    virtual HRESULT SetSent(const char* value) = 0;
    virtual const char* GetError() = 0;
    virtual HRESULT SetError(const char* value) = 0;
    // Its setter is the singular SetMessage.
    virtual const char* GetMessages() = 0;
    virtual HRESULT SetMessage(const char* value) = 0;
};

} // namespace Trellick::SDK
