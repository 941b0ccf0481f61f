#pragma once

#include "Element/ElementListOf.h"
#include "ClipMetadata/ProxyAudioElement.h"

namespace Trellick::SDK {

// The audio tracks of a clip's proxy.
class ProxyAudioElementList : public ElementListOf<ProxyAudioElement>
{
public:
    explicit ProxyAudioElementList(IDataElement* pParent) : ElementListOf("ProxyAudioElementList", DataElementType::ProxyAudioList, pParent) {}
};

} // namespace Trellick::SDK
