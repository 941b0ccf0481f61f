#pragma once

#include <string>
#include <vector>

#include "Service/Base/AsyncTaskBase.h"
#include "Service/Media/OutputJournal.h"
#include "Service/Media/WorkFolder.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "Trellick/Model/Service/ProxyTranscodeSettings.h"
#include "Trellick/Model/Service/TransType.h"

namespace Trellick::Model::Service {

class ProxyTranscodeManager;
class TranscodeFfmpegRunner;

// Worker task of the transcode service: converts one shot into one format
// with ffmpeg, writing into the shot folder's "transcode" directory.
class ProxyShotTranscode : public AsyncTaskBase
{
public:
    struct TranscodeResult
    {
        int hr = 0; // 0 transcoded, 1 cancelled, negative failure
        long long shotId = 0;
        std::string shotNumber;
        std::string fileName; // output name without directory
        TransType transType = TransType::HLS;
    };

    ProxyShotTranscode(ProxyTranscodeManager& manager, const char* name);
    ~ProxyShotTranscode() override;

    // Written only while the task is not running.
    void SetInput(long long shotId, TransType transType);
    long long ShotId() const { return m_shotId; }
    // Valid once the task has finished.
    const TranscodeResult& Result() const { return m_result; }

    HRESULT TranscodeShot(long long shotId);
    HRESULT SortClips(Trellick::Model::Repository::IProxyDownloadShotData* pRow,
                      Trellick::Model::Repository::IRepositoryDataList* pClips);
    HRESULT Transcode(Trellick::Model::Repository::IProxyDownloadShotData* pRow,
                      Trellick::Model::Repository::IRepositoryDataList* pClips);
    HRESULT CombineClips(Trellick::Model::Repository::IProxyDownloadShotData* pRow,
                         Trellick::Model::Repository::IRepositoryDataList* pClips, std::string& combinedPath);
    // The extension of the file that names a run's output (the playlist for HLS).
    static const char* ExtensionOf(TransType transType);
    // The base of the output names; it holds no "," (the separator of the
    // row's transcode file list).
    std::string GetShotFileName(Trellick::Model::Repository::IProxyDownloadShotData* pRow);

protected:
    HRESULT OnStart() override;
    HRESULT OnStop() override;
    HRESULT OnRun() override;

private:
    // The shot's folder below the download directory, or "" when its
    // AssetPath leads out of it.
    static std::string ShotFolder(const ProxyTranscodeSettings& settings,
                                  Trellick::Model::Repository::IProxyDownloadShotData* pRow);
    // Notes what the run writes in the service's output journal.
    void NoteOutputs(const WorkFolder& folder, long long shotId, const std::vector<OutputJournal::Entry>& outputs);
    HRESULT CheckPlaylist(const std::string& transcodeDirectory, const std::string& out, HRESULT hr);
    void RemoveOutputs(const std::string& transcodeDirectory, const std::string& out, const std::string& ext,
                       long long shotId);

    ProxyTranscodeManager& m_manager;
    long long m_shotId = 0;
    TransType m_transType = TransType::HLS;
    TranscodeResult m_result;
};

} // namespace Trellick::Model::Service
