/*
 * Keeps all paths in one array and gives each shot a start and a count in it.
 */
#include "Controller/Records/DownloadedClipPaths.h"

namespace Trellick {

// The clips of a shot come one after another.
void DownloadedClipPaths::OnClipPath(long long shotId, const char* assetPath)
{
    // Two paths for shot 7, then one for shot 9, give {7, 0, 2} and {9, 2, 1}.
    if (m_shots.empty() || m_shots.back().shotId != shotId)
        m_shots.push_back(Shot{shotId, m_paths.size(), 0});
    m_paths.emplace_back(assetPath);
    ++m_shots.back().pathCount;
}

bool DownloadedClipPaths::HasMissingFile(const Shot& shot, const FolderProbe& folder) const
{
    for (size_t index = shot.firstPath; index < shot.firstPath + shot.pathCount; ++index)
    {
        if (!folder.IsThere(m_paths[index]))
            return true;
    }
    return false;
}

} // namespace Trellick
