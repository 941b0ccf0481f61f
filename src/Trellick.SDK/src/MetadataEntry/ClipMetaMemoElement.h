/*
 * Declares an element that carries a single text, read and written through its interface, with the
 * parent element handed in at construction.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipMetaMemoElement.h"

namespace Trellick::SDK {

// A memo of a metadata entry.
class ClipMetaMemoElement : public DataElementImpl<IClipMetaMemoElement, IID_IClipMetaMemoElement>
{
public:
    explicit ClipMetaMemoElement(IDataElement* pParent);

    const char* GetText() override;
    HRESULT SetText(const char* value) override;

private:
    TextValue m_text;
};

} // namespace Trellick::SDK
