#pragma once

#include <functional>
#include <string>

#include "Service/Media/ClipPutBacks.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// After a combine or a transcode of a shot failed: the clips whose own bytes
// show that they are not what the service sent (see ClipBytes) are put back
// to be fetched. Their files go, their rows count nothing downloaded, and
// their shot is no longer downloaded, so that the next request of the shot
// downloads them again once their pause is over (see ClipPutBacks). A clip
// whose bytes pass is kept whatever the failure was, also when ffmpeg called
// it unreadable. A shot whose clip was put back kHoldAfter times in a row is
// held (suspended) with the reason logged, until the user asks for it.
class ClipRefetch
{
public:
    ClipRefetch(const std::string& downloadDirectory, Repository::IProxyRepository* pRepository,
                ClipPutBacks& putBacks, std::function<bool()> isStopRequested, appfw::logging::LoggerHelper& log);

    // The number of clips of the shot put back.
    int Run(Repository::IProxyDownloadShotData* pRow, Repository::IRepositoryDataList* pClips);
    // Whether the last Run held the shot: a clip of it was put back too often in a row.
    bool HeldShot() const { return m_heldShot; }

private:
    void PutBack(Repository::IProxyClipData* pClip, const std::string& path, long long shotId, const char* reason);
    void Hold(long long shotId, int inARow);
    void ReopenShot(long long shotId);

    std::string m_downloadDirectory;
    Repository::IProxyRepository* m_pRepository;
    ClipPutBacks& m_putBacks;
    std::function<bool()> m_isStopRequested;
    appfw::logging::LoggerHelper& m_log;
    bool m_heldShot = false;
};

} // namespace Trellick::Model::Service
