#pragma once

#include <atomic>
#include <string>

#include "Service/Base/AsyncTaskBase.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::Model::Service {

class ProxyUploadManager;

// Worker of the proxy upload service: uploads one file per start.
class ProxyFileUploader : public AsyncTaskBase
{
public:
    // What the manager reads once the task has finished.
    struct UploadResult
    {
        HRESULT hr = S_OK;
        long long fileId = -1;
        std::string fileName;
    };

    // Holds its own reference to the manager's current web service, so that
    // the manager may replace its web service while this worker lives.
    ProxyFileUploader(ProxyUploadManager& manager, const char* name);
    ~ProxyFileUploader() override;

    // The request of the next run; set while the task has no thread.
    void SetRequest(long long fileId, const std::string& filePath);
    long long GetFileId() const { return m_fileId; }
    const std::string& GetFilePath() const { return m_filePath; }
    float GetProgress() const { return m_progress.load(); }
    const UploadResult& GetUploadResult() const { return m_outcome; }

protected:
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    HRESULT UploadFile(long long fileId, const std::string& filePath);

    ProxyUploadManager& m_manager;
    Trellick::SDK::IWebService* m_pWebService = nullptr;
    long long m_fileId = -1;
    std::string m_filePath;
    std::atomic<float> m_progress{0.0f};
    UploadResult m_outcome;
};

} // namespace Trellick::Model::Service
