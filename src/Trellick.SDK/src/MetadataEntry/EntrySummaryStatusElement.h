/*
 * Holds three texts as a leaf below EntrySummaryElement, whose CreateStatus makes it with the
 * summary as parent. CopyAssignedEntry in MetadataRecordCopy fills the three from the record's
 * status.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEntrySummaryStatusElement.h"

namespace Trellick::SDK {

// The delivery progress of a metadata entry.
class EntrySummaryStatusElement : public DataElementImpl<IEntrySummaryStatusElement, IID_IEntrySummaryStatusElement>
{
public:
    explicit EntrySummaryStatusElement(IDataElement* pParent);

    const char* GetProgress() override;
    HRESULT SetProgress(const char* value) override;
    const char* GetError() override;
    HRESULT SetError(const char* value) override;
    const char* GetMessages() override;
    HRESULT SetMessage(const char* value) override;

private:
    TextValue m_progress;
    // Separate from the m_error of the summary above it.
    TextValue m_error;
    TextValue m_message;
};

} // namespace Trellick::SDK
