#pragma once

#include "ClipMetadata/ClipSerializer.h"

namespace Trellick::SDK {

// Reads clip-metadata XML documents; writing is not offered.
class XmlClipSerializer : public ClipSerializer
{
public:
    XmlClipSerializer();

    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

protected:
    HRESULT OnSerialize(IClipElement* pClip, std::string& text) override;
    HRESULT OnDeserialize(const char* text, IClipElement** ppOut, IDataElement* pParent) override;
};

} // namespace Trellick::SDK
