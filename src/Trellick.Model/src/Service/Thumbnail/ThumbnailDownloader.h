#pragma once

#include <string>

#include "Service/Base/AsyncTaskBase.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::Model::Service {

class ThumbnailDownloadManager;

// A worker of the thumbnail download manager: fetches one thumbnail per run.
class ThumbnailDownloader : public AsyncTaskBase
{
public:
    struct DownloadTarget
    {
        int shotNumber = 0;
        std::string url;
        std::string filePath;
    };

    struct DownloadResult
    {
        HRESULT result = S_OK;
        int shotNumber = 0;
        std::string filePath;
    };

    // Takes a reference to the manager's web service; a null name gives "ThumbnailDownloader".
    ThumbnailDownloader(ThumbnailDownloadManager& manager, const char* name);
    ~ThumbnailDownloader() override;

    // Set by the manager before each start.
    void SetTarget(const DownloadTarget& target) { m_target = target; }
    // Read by the manager once the task has finished.
    const DownloadResult& GetDownloadResult() const { return m_result; }

    // Downloads url whole into filePath: S_OK when complete, S_FALSE when
    // stopped or short, else a failure code.
    HRESULT DownloadFile(const std::string& url, const std::string& filePath);

protected:
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    ThumbnailDownloadManager& m_manager;
    Trellick::SDK::IWebService* m_pWebService = nullptr;
    appfw::logging::ILogManager* m_pLogManager = nullptr;
    DownloadTarget m_target;
    DownloadResult m_result;

    void OnSetLogManager(appfw::logging::ILogManager* pManager) override;
};

} // namespace Trellick::Model::Service
