#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEntryContentExpirationElement.h"

namespace Trellick::SDK {

// How long a metadata entry is kept: record hours and deadline, as the service writes them.
class EntryContentExpirationElement
    : public DataElementImpl<IEntryContentExpirationElement, IID_IEntryContentExpirationElement>
{
public:
    explicit EntryContentExpirationElement(IDataElement* pParent);

    const char* GetRecordHours() override;
    HRESULT SetRecordHours(const char* value) override;
    const char* GetDeadline() override;
    HRESULT SetDeadline(const char* value) override;

private:
    TextValue m_recordHours;
    TextValue m_deadline;
};

} // namespace Trellick::SDK
