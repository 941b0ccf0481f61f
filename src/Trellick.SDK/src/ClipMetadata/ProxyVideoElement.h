/*
 * Declares the element that ProxyElement::CreateProxyVideo makes for its video slot; a proxy has a
 * single such slot, while its audio tracks form a list.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IProxyVideoElement.h"

namespace Trellick::SDK {

// The video format of a clip's proxy.
class ProxyVideoElement : public DataElementImpl<IProxyVideoElement, IID_IProxyVideoElement>
{
public:
    explicit ProxyVideoElement(IDataElement* pParent);

    const char* GetProxyVideoCodec() override;
    HRESULT SetProxyVideoCodec(const char* value) override;
    const char* GetProxyVideoBitRate() override;
    HRESULT SetProxyVideoBitRate(const char* value) override;
    const char* GetProxyFrameRate() override;
    HRESULT SetProxyFrameRate(const char* value) override;
    const char* GetProxyResolution() override;
    HRESULT SetProxyResolution(const char* value) override;
    const char* GetAspectRatio() override;
    HRESULT SetAspectRatio(const char* value) override;
    const char* GetOnScreenTimecode() override;
    HRESULT SetOnScreenTimecode(const char* value) override;

private:
    TextValue m_proxyVideoCodec;
    TextValue m_proxyVideoBitRate;
    TextValue m_proxyFrameRate;
    // One text holds the whole resolution, so whoever needs width and height as numbers has to
    // split it.
    TextValue m_proxyResolution;
    TextValue m_aspectRatio;
    // Text like the other fields, so even a plain yes or no has to be spelled out by the caller.
    TextValue m_onScreenTimecode;
};

} // namespace Trellick::SDK
