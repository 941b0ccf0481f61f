/*
 * Stores six texts that describe a proxy's video. Each getter and setter pair works on one
 * TextValue, and the setter returns the HRESULT of TextValue::Set. No field is computed from
 * another, so a caller sets each one it wants filled.
 */
#include "ClipMetadata/ProxyVideoElement.h"

namespace Trellick::SDK {

ProxyVideoElement::ProxyVideoElement(IDataElement* pParent)
    : DataElementImpl("ProxyVideoElement", DataElementType::ProxyVideo, pParent)
{
}

const char* ProxyVideoElement::GetProxyVideoCodec()
{
    return m_proxyVideoCodec.Get();
}

HRESULT ProxyVideoElement::SetProxyVideoCodec(const char* value)
{
    return m_proxyVideoCodec.Set(value);
}

const char* ProxyVideoElement::GetProxyVideoBitRate()
{
    return m_proxyVideoBitRate.Get();
}

HRESULT ProxyVideoElement::SetProxyVideoBitRate(const char* value)
{
    return m_proxyVideoBitRate.Set(value);
}

const char* ProxyVideoElement::GetProxyFrameRate()
{
    return m_proxyFrameRate.Get();
}

// This rate is separate from the one in FrameRateElement; setting one does not update the other.
HRESULT ProxyVideoElement::SetProxyFrameRate(const char* value)
{
    return m_proxyFrameRate.Set(value);
}

const char* ProxyVideoElement::GetProxyResolution()
{
    return m_proxyResolution.Get();
}

HRESULT ProxyVideoElement::SetProxyResolution(const char* value)
{
    return m_proxyResolution.Set(value);
}

const char* ProxyVideoElement::GetAspectRatio()
{
    return m_aspectRatio.Get();
}

// Not worked out from the resolution: changing that from 640x360 to 640x480 leaves an aspect ratio
// of 16:9 in place until it is set to 4:3 as well.
HRESULT ProxyVideoElement::SetAspectRatio(const char* value)
{
    return m_aspectRatio.Set(value);
}

const char* ProxyVideoElement::GetOnScreenTimecode()
{
    return m_onScreenTimecode.Get();
}

HRESULT ProxyVideoElement::SetOnScreenTimecode(const char* value)
{
    return m_onScreenTimecode.Set(value);
}

} // namespace Trellick::SDK
