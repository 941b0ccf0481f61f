#include "Entry/ClipContentElement.h"

#include "ClipMetadata/XmlClipSerializer.h"

namespace Trellick::SDK {

ClipContentElement::ClipContentElement(IDataElement* pParent)
    : DataElementImpl("ClipContentElement", DataElementType::ClipContent, pParent)
{
}

const char* ClipContentElement::GetContentXml()
{
    return m_contentXml.Get();
}

// Reads the document into a new tree below this element. The previous tree is
// dropped first; the text is kept only when the document reads.
HRESULT ClipContentElement::SetContentXml(const char* xml)
{
    if (xml == nullptr)
        return E_POINTER;
    m_clip.Reset();
    XmlClipSerializer serializer;
    const HRESULT hr = serializer.Deserialize(false, xml, &m_clip, AsElement());
    if (FAILED(hr))
        return hr;
    return m_contentXml.Set(xml);
}

IClipElement* ClipContentElement::GetClip()
{
    return m_clip.Get();
}

} // namespace Trellick::SDK
