/*
 * Declares the item class of ProxyAudioElementList, so a proxy with several audio tracks can
 * describe each one separately.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IProxyAudioElement.h"

namespace Trellick::SDK {

// One audio track of a clip's proxy; lives in the proxy's audio list.
class ProxyAudioElement : public DataElementImpl<IProxyAudioElement, IID_IProxyAudioElement>
{
public:
    explicit ProxyAudioElement(IDataElement* pParent);

    const char* GetProxyAudioCodec() override;
    HRESULT SetProxyAudioCodec(const char* value) override;
    const char* GetProxyAudioBitRate() override;
    HRESULT SetProxyAudioBitRate(const char* value) override;
    const char* GetProxySamplingRate() override;
    HRESULT SetProxySamplingRate(const char* value) override;
    const char* GetOriginalChannel() override;
    HRESULT SetOriginalChannel(const char* value) override;

private:
    // Covers the audio track only; the video codec is kept in ProxyVideoElement and the format of
    // the whole proxy in ProxyElement.
    TextValue m_proxyAudioCodec;
    TextValue m_proxyAudioBitRate;
    TextValue m_proxySamplingRate;
    // Set by the caller like the other texts; it is not derived from the element's position in the
    // audio list.
    TextValue m_originalChannel;
};

} // namespace Trellick::SDK
