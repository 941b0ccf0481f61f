/*
 * Declares the element that brings the video and audio descriptions of a proxy together under one
 * parent.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IProxyElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// The format of a clip's proxy rendition.
class ProxyElement : public DataElementImpl<IProxyElement, IID_IProxyElement>
{
public:
    explicit ProxyElement(IDataElement* pParent);
    ~ProxyElement() override;

    const char* GetProxyFormat() override;
    HRESULT SetProxyFormat(const char* value) override;
    IProxyVideoElement* GetProxyVideo() override;
    HRESULT CreateProxyVideo(IProxyVideoElement** ppOut) override;
    HRESULT DeleteProxyVideo() override;
    // The list is there even for a proxy without audio tracks, so getting one does not show that
    // the proxy has audio.
    IDataElementList* GetProxyAudioList() override;

private:
    TextValue m_proxyFormat;
    // Declared before the audio list, and the destructor empties the two in that same order.
    ChildElement<IProxyVideoElement> m_proxyVideo;
    ComPtr<IDataElementList> m_proxyAudioList;
};

} // namespace Trellick::SDK
