/*
 * Declares a node that holds a codec name and three attributes as C strings, on top of the
 * IDataElement identity.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_ICodecElement = {0x75745D33, 0x9C1B, 0x44F1, {0xAE, 0x29, 0x67, 0xAB, 0x33, 0x39, 0x09, 0x23}};

// The codec of a video or audio essence with its attributes.
struct ICodecElement : public IDataElement
{
    virtual const char* GetCodec() = 0;
    virtual HRESULT SetCodec(const char* value) = 0;
    // This flag is text, so a bare pointer test is true even for a value such as "false"; compare
    // the characters.
    virtual const char* GetAttrConsumerDVFlag() = 0;
    virtual HRESULT SetAttrConsumerDVFlag(const char* value) = 0;
    virtual const char* GetAttrClass() = 0;
    virtual HRESULT SetAttrClass(const char* value) = 0;
    virtual const char* GetAttrBitRate() = 0;
    virtual HRESULT SetAttrBitRate(const char* value) = 0;
};

} // namespace Trellick::SDK
