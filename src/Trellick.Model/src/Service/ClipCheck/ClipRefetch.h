#pragma once

#include <functional>
#include <string>

#include "Service/ClipCheck/ClipPutBacks.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// After a combine or a transcode of a shot failed: the clips recorded
// downloaded whose own bytes show that they are not what the service sent
// (see ClipBytes) are put back to be fetched. Their files go, their rows
// count nothing downloaded, and their shot is no longer downloaded, so that
// the next request of the shot downloads them again once their pause is over
// (see ClipPutBacks). A clip whose bytes pass is kept whatever the failure
// was, also when ffmpeg called it unreadable. A shot whose clip was put back
// kHoldAfter times in a row is held (see ClipHold).
class ClipRefetch
{
public:
    ClipRefetch(const std::string& downloadDirectory, Repository::IProxyRepository* pRepository,
                ClipPutBacks& putBacks, std::function<bool()> isStopRequested, appfw::logging::LoggerHelper& log);

    // The number of clips of the shot put back.
    int Run(Repository::IProxyDownloadShotData* pRow, Repository::IRepositoryDataList* pClips);
    // The code of the box of the shot that the last Run held (a clip of it
    // was put back too often in a row); S_OK when it held none.
    HRESULT HeldCode() const { return m_heldCode; }

private:
    void PutBack(Repository::IProxyClipData* pClip, const std::string& path, long long shotId, const char* reason);
    void ReopenShot(long long shotId);

    std::string m_downloadDirectory;
    Repository::IProxyRepository* m_pRepository;
    ClipPutBacks& m_putBacks;
    std::function<bool()> m_isStopRequested;
    appfw::logging::LoggerHelper& m_log;
    HRESULT m_heldCode = S_OK;
};

} // namespace Trellick::Model::Service
