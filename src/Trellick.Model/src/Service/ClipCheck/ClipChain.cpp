/*
 * Puts clips into playing order by following each one's next ID from a top clip, and reports the
 * first ID that no remaining clip carries. Links gathers the usable clips into a pool and Follow
 * moves them one by one into placed; Order then rewrites the caller's list, while Missing only
 * reports.
 */
#include "Service/ClipCheck/ClipChain.h"

#include <strings.h>

#include <optional>
#include <vector>

#include "Trellick/Model/Repository/IProxyClipData.h"
#include "comptr.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

namespace {

struct Link
{
    ComPtr<IRepositoryData> data;
    ComPtr<IProxyClipData> clip;
};

// Entries that are null or lack IProxyClipData are left out; a null list gives no links.
std::vector<Link> Links(IRepositoryDataList* pClips)
{
    std::vector<Link> links;
    for (int i = 0; pClips != nullptr && i < pClips->GetCount(); ++i)
    {
        Link link{ComPtr<IRepositoryData>(pClips->GetAt(i)), nullptr};
        if (link.data && SUCCEEDED(link.data.As(IID_IProxyClipData, link.clip)))
            links.push_back(std::move(link));
    }
    return links;
}

// Moves the clips of the chain from top out of pool into placed, in order;
// what the chain lacks, or nothing.
std::optional<std::string> Follow(const std::string& top, std::vector<Link>& pool, std::vector<Link>& placed)
{
    // A shot that names no top clip has no first clip to play.
    if (top.empty())
        return std::string();
    std::string current = top;
    while (!current.empty())
    {
        auto found = pool.begin();
        while (found != pool.end() && strcasecmp(found->clip->GlobalClipID(), current.c_str()) != 0)
            ++found;
        // Placed clips have left the pool, so a loop such as A, B, A ends here with A reported.
        if (found == pool.end())
            return current;
        placed.push_back(std::move(*found));
        pool.erase(found);
        // An open end goes on with the first clip left over: A leading to B, plus a lone C, gives
        // A, B, C.
        current = placed.back().clip->NextGlobalClipID();
        if (current.empty() && !pool.empty())
            current = pool.front().clip->GlobalClipID();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ClipChain::Order(const std::string& top, IRepositoryDataList* pClips)
{
    std::vector<Link> pool = Links(pClips);
    std::vector<Link> placed;
    const std::optional<std::string> missing = Follow(top, pool, placed);
    // Whatever was not placed is dropped: after a gap the list keeps just the clips before it.
    pClips->RemoveAll();
    for (const Link& link : placed)
        pClips->InsertAt(-1, link.data);
    return missing;
}

std::optional<std::string> ClipChain::Missing(const std::string& top, IRepositoryDataList* pClips)
{
    std::vector<Link> pool = Links(pClips);
    std::vector<Link> placed;
    return Follow(top, pool, placed);
}

} // namespace Trellick::Model::Service
