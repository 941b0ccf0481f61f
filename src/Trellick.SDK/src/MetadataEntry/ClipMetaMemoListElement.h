#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Trellick/SDK/IClipMetaMemoListElement.h"

namespace Trellick::SDK {

// The memo list of a metadata entry; it holds at most one memo.
class ClipMetaMemoListElement : public DataElementImpl<IClipMetaMemoListElement, IID_IClipMetaMemoListElement>
{
public:
    explicit ClipMetaMemoListElement(IDataElement* pParent);

    IClipMetaMemoElement* GetMemo() override;
    HRESULT CreateMemo(IClipMetaMemoElement** ppOut) override;
    HRESULT DeleteMemo() override;

private:
    ChildElement<IClipMetaMemoElement> m_memo;
};

} // namespace Trellick::SDK
