#pragma once

#include <string>

#include "Service/Base/AsyncTaskBase.h"

namespace Trellick::Model::Service {

class ThumbnailCreateManager;

// Worker of the thumbnail creation service: one ffmpeg run per start.
class ThumbnailCreator : public AsyncTaskBase
{
public:
    // What the manager reads once the task has finished.
    struct CreateResult
    {
        HRESULT hr = S_OK;
        long long fileId = -1;
        std::string outputPath; // the written picture; empty when the run failed
    };

    ThumbnailCreator(ThumbnailCreateManager& manager, const char* name);
    ~ThumbnailCreator() override;

    // The request of the next run; set while the task has no thread.
    void SetRequest(long long fileId, const std::string& inputPath, const std::string& outputPath);
    const CreateResult& GetCreateResult() const { return m_outcome; }

protected:
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    HRESULT CreateThumbnail(long long fileId, const std::string& inputPath, const std::string& outputPath);
    HRESULT CreateThum(long long fileId, const std::string& inputPath, const std::string& outputPath);

    ThumbnailCreateManager& m_manager;
    long long m_fileId = -1;
    std::string m_inputPath;
    std::string m_outputPath;
    CreateResult m_outcome;
};

} // namespace Trellick::Model::Service
