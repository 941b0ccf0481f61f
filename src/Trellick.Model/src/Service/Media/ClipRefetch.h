#pragma once

#include <functional>
#include <string>

#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// After a combine or a transcode of a shot failed: the clips whose files
// cannot be what the service sent (not of the size it stated, or unreadable
// as media when ffmpeg reads each alone) are put back to be fetched. Their
// files go, their rows count nothing downloaded, and their shot is no longer
// downloaded, so that the next request of the shot downloads them again.
// A clip that ffmpeg reads is kept whatever the failure was.
class ClipRefetch
{
public:
    ClipRefetch(const std::string& ffmpegPath, const std::string& downloadDirectory,
                Repository::IProxyRepository* pRepository, std::function<bool()> isStopRequested,
                appfw::logging::LoggerHelper& log);

    // The number of clips of the shot put back.
    int Run(Repository::IProxyDownloadShotData* pRow, Repository::IRepositoryDataList* pClips);

private:
    // Whether ffmpeg, reading the file alone, says that it is no readable media.
    bool IsUnreadable(const std::string& path, long long shotId);
    void PutBack(Repository::IProxyClipData* pClip, const std::string& path, long long shotId);
    void ReopenShot(long long shotId);

    std::string m_ffmpegPath;
    std::string m_downloadDirectory;
    Repository::IProxyRepository* m_pRepository;
    std::function<bool()> m_isStopRequested;
    appfw::logging::LoggerHelper& m_log;
};

} // namespace Trellick::Model::Service
