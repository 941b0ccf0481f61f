#pragma once

#include "Trellick/SDK/DataElementType.h"
#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IDataElement = {0xB45283C0, 0x4566, 0x4F61, {0x8F, 0x2E, 0x97, 0x45, 0x18, 0x78, 0x79, 0x48}};

// One node of the element trees that replies and clip-metadata documents are
// read into. The parent pointer holds no reference.
struct IDataElement : public IUnknown
{
    virtual DataElementType GetElementType() = 0;
    virtual const char* GetElementName() = 0;
    virtual void SetElementName(const char* name) = 0;
    virtual IDataElement* GetParentElement() = 0;
};

} // namespace Trellick::SDK
