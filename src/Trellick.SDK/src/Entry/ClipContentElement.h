#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// The content of a feed entry: the clip-metadata document as received and,
// once it is asked for, its clip element tree.
class ClipContentElement : public DataElementImpl<IClipContentElement, IID_IClipContentElement>
{
public:
    explicit ClipContentElement(IDataElement* pParent);

    const char* GetContentXml() override;
    HRESULT SetContentXml(const char* xml) override;
    IClipElement* GetClip() override;

private:
    TextValue m_contentXml;
    ComPtr<IClipElement> m_clip;
    // The text is a clip-metadata document whose tree is not made yet.
    bool m_clipPending = false;
};

} // namespace Trellick::SDK
