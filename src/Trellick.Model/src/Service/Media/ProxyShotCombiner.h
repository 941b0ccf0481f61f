#pragma once

#include <string>

#include "Service/Base/AsyncTaskBase.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"

namespace Trellick::Model::Service {

class ProxyCombineManager;

// Worker task of the combine service: joins the clip files of one shot, in
// the order of their clip chain, into one file with ffmpeg's concat demuxer
// (stream copy, no re-encoding).
class ProxyShotCombiner : public AsyncTaskBase
{
public:
    struct CombineResult
    {
        int hr = 0; // 0 combined, 1 canceled, negative failure
        long long shotId = 0;
        std::string shotNumber;
        std::string fileName; // the combined file's name, without directory
        bool manual = false;
        std::string toolMessage; // ffmpeg's own words, for MODEL_E_FFMPEG_FAILED
    };

    ProxyShotCombiner(ProxyCombineManager& manager, const char* name);
    ~ProxyShotCombiner() override;

    // Inputs, written while the task does not run.
    long long shotId = 0;
    bool manual = false;
    // Output, read once the task has finished.
    CombineResult result;

    // 0 combined (or nothing to combine), 1 canceled, negative failure.
    HRESULT CombineShot(long long id);
    // The clips in chain order (see ShotClips::Sort).
    HRESULT SortClips(Trellick::Model::Repository::IProxyDownloadShotData* pRow,
                      Trellick::Model::Repository::IRepositoryDataList* pClips);
    // 0 combined (result.fileName set), 1 canceled, negative failure.
    HRESULT CombineClips(Trellick::Model::Repository::IProxyDownloadShotData* pRow,
                         Trellick::Model::Repository::IRepositoryDataList* pClips);
    // The base of the combined file's name, safe as one file name.
    std::string GetShotFileName(Trellick::Model::Repository::IProxyDownloadShotData* pRow);

protected:
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    // After a failed combine: the clips whose files are not the service's
    // are put back to be fetched (see ClipRefetch). The failure as the box
    // tells it: that the shot is held, when that held it; that ffmpeg failed,
    // in its own words, when every clip is whole; else hr.
    HRESULT FetchBadClipsAgain(Trellick::Model::Repository::IProxyDownloadShotData* pRow,
                               Trellick::Model::Repository::IRepositoryDataList* pClips, HRESULT hr);

    ProxyCombineManager& m_manager;
    // The last ffmpeg run's failure in its own words; empty when it did not fail.
    std::string m_toolMessage;
};

} // namespace Trellick::Model::Service
