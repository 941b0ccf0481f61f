/*
 * Manages the single memo through one ChildElement slot. CreateMemo names the concrete class and
 * passes this element along with the ShotEntry rule; reading and deleting work on the same slot.
 */
#include "MetadataEntry/ClipMetaMemoListElement.h"

#include "MetadataEntry/ClipMetaMemoElement.h"

namespace Trellick::SDK {

ClipMetaMemoListElement::ClipMetaMemoListElement(IDataElement* pParent)
    : DataElementImpl("ClipMetaMemoListElement", DataElementType::ClipMetaMemoList, pParent)
{
}

IClipMetaMemoElement* ClipMetaMemoListElement::GetMemo()
{
    return m_memo.Get();
}

HRESULT ClipMetaMemoListElement::CreateMemo(IClipMetaMemoElement** ppOut)
{
    return m_memo.Create<ClipMetaMemoElement>(AsElement(), ppOut, CreateRule::ShotEntry);
}

HRESULT ClipMetaMemoListElement::DeleteMemo()
{
    return m_memo.Delete();
}

} // namespace Trellick::SDK
