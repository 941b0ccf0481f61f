#pragma once

#include <optional>
#include <string>

#include "Trellick/Model/Repository/IRepositoryDataList.h"

namespace Trellick::Model::Service {

// The clips of a shot in playing order: every clip names the clip that
// follows it (NextGlobalClipID), the shot names its top clip. A shot is whole
// only when it names its top clip and each clip that the chain names is there.
class ClipChain
{
public:
    // Puts pClips into the order of the chain from top (GlobalClipIDs
    // compared ignoring case; clips that no chain reaches continue the order,
    // chain by chain in index order). Answers nothing when the chain is whole,
    // else what it lacks: the GlobalClipID that it names but no clip of the
    // list has (or one named twice: a chain that runs back), "" when top is
    // empty; pClips then holds the clips placed so far (none without a top).
    static std::optional<std::string> Order(const std::string& top, Repository::IRepositoryDataList* pClips);

    // What the chain from top lacks, as Order answers it; pClips is left as it is.
    static std::optional<std::string> Missing(const std::string& top, Repository::IRepositoryDataList* pClips);
};

} // namespace Trellick::Model::Service
