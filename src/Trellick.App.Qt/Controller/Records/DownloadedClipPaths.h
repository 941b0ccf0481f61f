#pragma once

#include <string>
#include <vector>

#include "Controller/Files/FolderProbe.h"
#include "Trellick/Model/Repository/IClipPathReceiver.h"

namespace Trellick {

// The clip locations of the downloaded shots as the repository reads them,
// grouped by shot in the order read: a shot id and a path per clip, no record.
class DownloadedClipPaths : public Model::Repository::IClipPathReceiver
{
public:
    struct Shot
    {
        long long shotId;
        size_t firstPath;
        size_t pathCount;
    };

    void OnClipPath(long long shotId, const char* assetPath) override;

    const std::vector<Shot>& Shots() const { return m_shots; }
    // Whether a file of the shot's clips is not in the probed folder.
    bool HasMissingFile(const Shot& shot, const FolderProbe& folder) const;

private:
    std::vector<Shot> m_shots;
    std::vector<std::string> m_paths;
};

} // namespace Trellick
