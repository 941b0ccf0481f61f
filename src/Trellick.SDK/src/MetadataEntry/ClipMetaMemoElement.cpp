/*
 * Keeps the memo in one TextValue, which alone decides what SetText reports and what GetText hands
 * back.
 */
#include "MetadataEntry/ClipMetaMemoElement.h"

namespace Trellick::SDK {

ClipMetaMemoElement::ClipMetaMemoElement(IDataElement* pParent)
    : DataElementImpl("ClipMetaMemoElement", DataElementType::ClipMetaMemo, pParent)
{
}

const char* ClipMetaMemoElement::GetText()
{
    return m_text.Get();
}

HRESULT ClipMetaMemoElement::SetText(const char* value)
{
    return m_text.Set(value);
}

} // namespace Trellick::SDK
