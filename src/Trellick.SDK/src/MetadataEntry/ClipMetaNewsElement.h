/*
 * Declares an element with three independent texts about a news item, each held in its own
 * TextValue and reached through a getter and a setter.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipMetaNewsElement.h"

namespace Trellick::SDK {

// The news item of a metadata entry.
class ClipMetaNewsElement : public DataElementImpl<IClipMetaNewsElement, IID_IClipMetaNewsElement>
{
public:
    explicit ClipMetaNewsElement(IDataElement* pParent);

    const char* GetReporter() override;
    HRESULT SetReporter(const char* value) override;
    const char* GetPurpose() override;
    HRESULT SetPurpose(const char* value) override;
    // Pairs with SetObject; both work on m_object, a single text and not a list.
    const char* GetObjects() override;
    HRESULT SetObject(const char* value) override;

private:
    TextValue m_reporter;
    TextValue m_purpose;
    TextValue m_object;
};

} // namespace Trellick::SDK
