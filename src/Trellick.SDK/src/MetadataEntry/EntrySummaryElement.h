/*
 * Holds four texts by value and a status child that is made only by CreateStatus.
 * CopyAssignedEntry in MetadataRecordCopy creates such a summary under an entry and fills just its
 * status.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEntrySummaryElement.h"

namespace Trellick::SDK {

// The delivery summary of a metadata entry.
class EntrySummaryElement : public DataElementImpl<IEntrySummaryElement, IID_IEntrySummaryElement>
{
public:
    explicit EntrySummaryElement(IDataElement* pParent);

    IEntrySummaryStatusElement* GetStatus() override;
    HRESULT CreateStatus(IEntrySummaryStatusElement** ppOut) override;
    HRESULT DeleteStatus() override;
    const char* GetPreparing() override;
    HRESULT SetPreparing(const char* value) override;
    const char* GetSent() override;
    HRESULT SetSent(const char* value) override;
    const char* GetError() override;
    HRESULT SetError(const char* value) override;
    const char* GetMessages() override;
    HRESULT SetMessage(const char* value) override;

private:
    // Typed by the interface, so that the concrete EntrySummaryStatusElement is needed only in the
    // .cpp.
    ChildElement<IEntrySummaryStatusElement> m_status;
    TextValue m_preparing;
    TextValue m_sent;
    TextValue m_error;
    // Written by SetMessage and read by GetMessages.
    TextValue m_message;
};

} // namespace Trellick::SDK
