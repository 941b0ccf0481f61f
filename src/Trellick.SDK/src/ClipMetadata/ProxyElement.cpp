/*
 * Holds a proxy's format text, one optional video child and an audio list. The video child is
 * created on request with this element as its parent, whereas the list is made in the constructor
 * and kept until the destructor.
 */
#include "ClipMetadata/ProxyElement.h"

#include "ClipMetadata/ProxyAudioElementList.h"
#include "ClipMetadata/ProxyVideoElement.h"

namespace Trellick::SDK {

ProxyElement::ProxyElement(IDataElement* pParent)
    : DataElementImpl("ProxyElement", DataElementType::Proxy, pParent),
      m_proxyAudioList(new ProxyAudioElementList(AsElement()))
{
}

// The explicit calls take the video first; left to C++, members go in reverse order of
// declaration, and the audio list would go before the video.
ProxyElement::~ProxyElement()
{
    // Children go in field order.
    m_proxyVideo.Delete();
    m_proxyAudioList.Reset();
}

const char* ProxyElement::GetProxyFormat()
{
    return m_proxyFormat.Get();
}

HRESULT ProxyElement::SetProxyFormat(const char* value)
{
    return m_proxyFormat.Set(value);
}

IProxyVideoElement* ProxyElement::GetProxyVideo()
{
    return m_proxyVideo.Get();
}

HRESULT ProxyElement::CreateProxyVideo(IProxyVideoElement** ppOut)
{
    return m_proxyVideo.Create<ProxyVideoElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT ProxyElement::DeleteProxyVideo()
{
    return m_proxyVideo.Delete();
}

IDataElementList* ProxyElement::GetProxyAudioList()
{
    return m_proxyAudioList.Get();
}

} // namespace Trellick::SDK
