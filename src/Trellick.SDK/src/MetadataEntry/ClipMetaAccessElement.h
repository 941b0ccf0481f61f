#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipMetaAccessElement.h"

namespace Trellick::SDK {

// Who created the clip of a metadata entry.
class ClipMetaAccessElement : public DataElementImpl<IClipMetaAccessElement, IID_IClipMetaAccessElement>
{
public:
    explicit ClipMetaAccessElement(IDataElement* pParent);

    const char* GetCreator() override;
    HRESULT SetCreator(const char* value) override;

private:
    TextValue m_creator;
};

} // namespace Trellick::SDK
