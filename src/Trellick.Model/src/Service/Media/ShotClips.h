#pragma once

#include <string>

#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// What the combiner and the transcoder both do with a shot's clips before
// they hand them to ffmpeg.
class ShotClips
{
public:
    // Puts clips into the order of their chain from the shot's top clip (see
    // ClipChain): 0 ordered, 1 a single clip that is the whole chain,
    // MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN when a clip of the chain is missing.
    static HRESULT Sort(Repository::IProxyDownloadShotData* pRow, Repository::IRepositoryDataList* pClips,
                        appfw::logging::LoggerHelper& log);
    // MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN, as for a missing clip, when a clip's
    // file in the download directory is not whole by its own bytes (see
    // ClipBytes): ffmpeg joins some clips cut short without a word, and the
    // clips the failure puts back are judged by the same check.
    static HRESULT CheckWhole(const std::string& downloadDirectory, Repository::IProxyDownloadShotData* pRow,
                              Repository::IRepositoryDataList* pClips, appfw::logging::LoggerHelper& log);

    // The base of an output file's name by the file name rule (1 clip name,
    // 2 user clip name or else clip name, 3 specified name and creation time),
    // safe as one file name: the names come from the cloud service.
    static std::string FileBaseName(int fileNameRule, const std::string& specifiedName,
                                    Repository::IProxyRepository* pRepository,
                                    Repository::IProxyDownloadShotData* pRow);

    // One line of an ffmpeg concat list naming the local file path; false
    // when the path cannot be written into a list (a line break in it).
    static bool ToConcatLine(const std::string& path, std::string& line);
};

} // namespace Trellick::Model::Service
