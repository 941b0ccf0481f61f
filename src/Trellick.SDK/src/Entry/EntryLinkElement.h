/*
 * Declares a link element, used both as a list child in clip entries and as a single child in shot
 * entries.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IEntryLinkElement.h"

namespace Trellick::SDK {

// A link of an Atom entry.
class EntryLinkElement : public DataElementImpl<IEntryLinkElement, IID_IEntryLinkElement>
{
public:
    explicit EntryLinkElement(IDataElement* pParent);

    const char* GetRel() override;
    HRESULT SetRel(const char* value) override;
    const char* GetHref() override;
    HRESULT SetHref(const char* value) override;
    const char* GetSrc() override;
    HRESULT SetSrc(const char* value) override;
    const char* GetType() override;
    HRESULT SetType(const char* value) override;

private:
    TextValue m_rel;
    TextValue m_href;
    TextValue m_src;
    // Separate from the private m_type of DataElement, which holds the type code that
    // GetElementType returns.
    TextValue m_type;
};

} // namespace Trellick::SDK
