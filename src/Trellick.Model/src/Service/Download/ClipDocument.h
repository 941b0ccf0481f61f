#pragma once

#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyShotData.h"
#include "Trellick/SDK/IClipElement.h"

namespace Trellick::Model::Service {

// The clip-metadata document of a downloaded clip read into its Clip record
// and, for the shot's top clip, into the Shot record.
class ClipDocument
{
public:
    // The clip's place in the shot.
    static void UpdateClipData(Trellick::Model::Repository::IProxyClipData* pClip,
                               Trellick::SDK::IClipElement* pElement);
    // The shot's description, from its top clip's document.
    static void UpdateShotData(Trellick::Model::Repository::IProxyShotData* pShot,
                               Trellick::SDK::IClipElement* pElement);
};

} // namespace Trellick::Model::Service
