/*
 * Declares the element that fills the news slot of MetadataElement, with three texts that are set
 * independently.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/INewsElement.h"

namespace Trellick::SDK {

// The news coverage a clip belongs to.
class NewsElement : public DataElementImpl<INewsElement, IID_INewsElement>
{
public:
    explicit NewsElement(IDataElement* pParent);

    const char* GetReporter() override;
    HRESULT SetReporter(const char* value) override;
    const char* GetPurpose() override;
    HRESULT SetPurpose(const char* value) override;
    // The Windows GDI header defines GetObject as a macro; where that is in effect, the interface,
    // this class and its callers must all be compiled with it, or their names no longer match.
    const char* GetObject() override;
    HRESULT SetObject(const char* value) override;

private:
    TextValue m_reporter;
    TextValue m_purpose;
    TextValue m_object;
};

} // namespace Trellick::SDK
