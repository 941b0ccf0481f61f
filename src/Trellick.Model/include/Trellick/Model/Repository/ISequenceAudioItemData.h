#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_ISequenceAudioItemData = {0x8056BA0F, 0xCBCE, 0x42AA, {0x9F, 0xAD, 0xC4, 0x90, 0x13, 0xDE, 0xC6, 0xA4}};

// A record of the sequence repository; it has no properties.
struct ISequenceAudioItemData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
