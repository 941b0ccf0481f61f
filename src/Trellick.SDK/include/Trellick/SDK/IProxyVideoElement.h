/*
 * Describes the proxy's video through six texts, each with its own getter and setter.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IProxyVideoElement = {0x10C63F43, 0xAF3D, 0x48CB, {0xA1, 0x5C, 0x67, 0x6F, 0x66, 0x1C, 0x3F, 0xAA}};

// The video format of a clip's proxy.
struct IProxyVideoElement : public IDataElement
{
    virtual const char* GetProxyVideoCodec() = 0;
    virtual HRESULT SetProxyVideoCodec(const char* value) = 0;
    // Bit rate, frame rate and resolution are text as well, so comparing them as numbers needs
    // parsing first; comparing the strings would put "10" before "9".
    virtual const char* GetProxyVideoBitRate() = 0;
    virtual HRESULT SetProxyVideoBitRate(const char* value) = 0;
    virtual const char* GetProxyFrameRate() = 0;
    virtual HRESULT SetProxyFrameRate(const char* value) = 0;
    virtual const char* GetProxyResolution() = 0;
    virtual HRESULT SetProxyResolution(const char* value) = 0;
    virtual const char* GetAspectRatio() = 0;
    virtual HRESULT SetAspectRatio(const char* value) = 0;
    virtual const char* GetOnScreenTimecode() = 0;
    virtual HRESULT SetOnScreenTimecode(const char* value) = 0;
};

} // namespace Trellick::SDK
