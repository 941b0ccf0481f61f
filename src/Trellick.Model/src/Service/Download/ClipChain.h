#pragma once

#include <string>

#include "Trellick/Model/Repository/IRepositoryDataList.h"

namespace Trellick::Model::Service {

// The clips of a shot in playing order: every clip names the clip that
// follows it (NextGlobalClipID), the shot names its top clip. A shot is whole
// only when each clip that the chain names is there.
class ClipChain
{
public:
    // Puts pClips into the order of the chain from top (GlobalClipIDs
    // compared ignoring case; clips that no chain reaches continue the order,
    // chain by chain in index order). Answers "" when the chain is whole, else
    // the GlobalClipID that it names but no clip of the list has (or one named
    // twice: a chain that runs back); pClips then holds the clips placed so
    // far. An empty top places no clip.
    static std::string Order(const std::string& top, Repository::IRepositoryDataList* pClips);

    // The GlobalClipID that the chain from top names but pClips lacks; "" when
    // the chain is whole or top is empty. pClips is left as it is.
    static std::string Missing(const std::string& top, Repository::IRepositoryDataList* pClips);
};

} // namespace Trellick::Model::Service
