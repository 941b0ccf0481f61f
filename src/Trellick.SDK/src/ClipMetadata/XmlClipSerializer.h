#pragma once

#include "ClipMetadata/ClipSerializer.h"

namespace Trellick::SDK {

// Reads clip-metadata XML documents; writing is not offered.
class XmlClipSerializer : public ClipSerializer
{
public:
    XmlClipSerializer();

    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    // What Deserialize of text would answer, without making the tree: S_OK
    // for a clip-metadata document, E_FAIL for any other text (a tree is
    // then made from the text unless memory runs out).
    static HRESULT Check(const char* text);

protected:
    HRESULT OnSerialize(IClipElement* pClip, std::string& text) override;
    HRESULT OnDeserialize(const char* text, IClipElement** ppOut, IDataElement* pParent) override;
};

} // namespace Trellick::SDK
