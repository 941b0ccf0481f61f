#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IIndexElement = {0x4CFA5AD0, 0x1485, 0x4644, {0xBB, 0xA7, 0x60, 0x5B, 0x66, 0x98, 0x44, 0x4C}};

// Where an essence lies in the clip file.
struct IIndexElement : public IDataElement
{
    virtual long long GetStartByteOffset() = 0;
    virtual HRESULT SetStartByteOffset(long long value) = 0;
    virtual long long GetDataSize() = 0;
    virtual HRESULT SetDataSize(long long value) = 0;
};

} // namespace Trellick::SDK
