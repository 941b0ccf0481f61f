/*
 * Names the list type for sound tracks; storage and insertion come from ElementListOf, and the
 * constructor only supplies name, type and parent.
 */
#pragma once

#include "Element/ElementListOf.h"
#include "ClipMetadata/AudioElement.h"

namespace Trellick::SDK {

// A clip's audio essences.
class AudioElementList : public ElementListOf<AudioElement>
{
public:
    explicit AudioElementList(IDataElement* pParent) : ElementListOf("AudioElementList", DataElementType::AudioList, pParent) {}
};

} // namespace Trellick::SDK
