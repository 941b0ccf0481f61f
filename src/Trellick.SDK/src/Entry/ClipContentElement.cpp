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

// Takes a clip-metadata document; its tree below this element is made when
// it is first asked for. The previous tree is dropped first; the text is kept
// only when it is such a document.
HRESULT ClipContentElement::SetContentXml(const char* xml)
{
    if (xml == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_clipMutex);
    m_clip.Reset();
    m_clipPending = false;
    // As the serializer answers an empty text.
    if (*xml == '\0')
        return E_INVALIDARG;
    HRESULT hr = XmlClipSerializer::Check(xml);
    if (FAILED(hr))
        return hr;
    hr = m_contentXml.Set(xml);
    m_clipPending = SUCCEEDED(hr);
    return hr;
}

// A page of a feed holds thousands of entries, most of which are only looked
// at for their titles: each tree is made when its clip is first wanted, by
// the first reader that wants it.
IClipElement* ClipContentElement::GetClip()
{
    if (m_clipPending.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(m_clipMutex);
        if (m_clipPending.load(std::memory_order_relaxed))
        {
            XmlClipSerializer serializer;
            serializer.Deserialize(false, m_contentXml.Get(), &m_clip, AsElement());
            m_clipPending.store(false, std::memory_order_release);
        }
    }
    return m_clip.Get();
}

} // namespace Trellick::SDK
