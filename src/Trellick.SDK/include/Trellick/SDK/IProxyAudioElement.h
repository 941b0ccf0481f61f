#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IProxyAudioElement = {0xBFBD4045, 0x7FB0, 0x4792, {0xAF, 0xE7, 0xB1, 0x37, 0xE1, 0x27, 0x06, 0x0A}};

// One audio track of a clip's proxy; lives in the proxy's audio list.
struct IProxyAudioElement : public IDataElement
{
    virtual const char* GetProxyAudioCodec() = 0;
    virtual HRESULT SetProxyAudioCodec(const char* value) = 0;
    virtual const char* GetProxyAudioBitRate() = 0;
    virtual HRESULT SetProxyAudioBitRate(const char* value) = 0;
    virtual const char* GetProxySamplingRate() = 0;
    virtual HRESULT SetProxySamplingRate(const char* value) = 0;
    virtual const char* GetOriginalChannel() = 0;
    virtual HRESULT SetOriginalChannel(const char* value) = 0;
};

} // namespace Trellick::SDK
