#pragma once

#include <string>

#include "Service/Base/NetworkServiceBase.h"
#include "Service/Media/JobQueue.h"
#include "Service/Media/ThumbnailCreateRequest.h"
#include "Trellick/Model/Service/IThumbnailCreateManager.h"

namespace Trellick::Model::Service {

class ThumbnailCreator;

// Cuts thumbnails from video files with a pool of ffmpeg workers.
class ThumbnailCreateManager : public NetworkServiceBase, public IThumbnailCreateManager
{
public:
    ThumbnailCreateManager();
    ~ThumbnailCreateManager() override;

    // Class-table create function.
    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN
    DECLARE_INETWORKSERVICE_FORWARDS(NetworkServiceBase)

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IThumbnailCreateManager
    HRESULT SetCreateSettings(const ThumbnailCreateSettings& settings) override;
    HRESULT AddCreateRequest(long long fileId, std::string inputPath, std::string outputPath) override;
    HRESULT SetCreateRequestEventListener(IThumbnailCreateEventListener* pListener) override;
    HRESULT CreateThumbnail(long long fileId, const char* inputPath, const char* outputPath) override;

    // A copy of the settings; the workers take one at each run.
    ThumbnailCreateSettings GetThumbnailCreateSettings();

protected:
    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    HRESULT StartThumbnailCreate(ThumbnailCreator* pWorker, long long fileId, std::string inputPath,
                                 std::string outputPath);
    // Tells the listener when the picture exists: S_OK when it does, else S_FALSE.
    HRESULT FinishThumbnailCreate(long long fileId, HRESULT hr, const char* outputPath);

    ThumbnailCreateSettings m_settings;
    IThumbnailCreateEventListener* m_pListener = nullptr;
    JobQueue<ThumbnailCreateRequest, ThumbnailCreator> m_jobs;
};

} // namespace Trellick::Model::Service
