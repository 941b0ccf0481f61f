/*
 * Keeps four texts that describe one proxy audio track: codec, bit rate, sampling rate and
 * original channel; each is written through TextValue::Set, whose HRESULT goes back to the caller.
 */
#include "ClipMetadata/ProxyAudioElement.h"

namespace Trellick::SDK {

ProxyAudioElement::ProxyAudioElement(IDataElement* pParent)
    : DataElementImpl("ProxyAudioElement", DataElementType::ProxyAudio, pParent)
{
}

const char* ProxyAudioElement::GetProxyAudioCodec()
{
    return m_proxyAudioCodec.Get();
}

HRESULT ProxyAudioElement::SetProxyAudioCodec(const char* value)
{
    return m_proxyAudioCodec.Set(value);
}

const char* ProxyAudioElement::GetProxyAudioBitRate()
{
    return m_proxyAudioBitRate.Get();
}

HRESULT ProxyAudioElement::SetProxyAudioBitRate(const char* value)
{
    return m_proxyAudioBitRate.Set(value);
}

const char* ProxyAudioElement::GetProxySamplingRate()
{
    return m_proxySamplingRate.Get();
}

// No conversion is done, so 48000 and 48 kHz are different texts to this class although they mean
// the same rate.
HRESULT ProxyAudioElement::SetProxySamplingRate(const char* value)
{
    return m_proxySamplingRate.Set(value);
}

const char* ProxyAudioElement::GetOriginalChannel()
{
    return m_originalChannel.Get();
}

HRESULT ProxyAudioElement::SetOriginalChannel(const char* value)
{
    return m_originalChannel.Set(value);
}

} // namespace Trellick::SDK
