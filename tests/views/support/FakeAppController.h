#pragma once

#include <vector>

#include "Controller/IAppController.h"

// A controller that records the list requests of the views and answers every
// other operation with success and no data.
class FakeAppController : public Trellick::IAppController
{
public:
    std::vector<Trellick::ShotFilterSettings> m_shotListRequests;

    HRESULT SetAppSettings(const Trellick::AppSettings&) override { return S_OK; }
    HRESULT SetNetworkSettings(const Trellick::NetworkSettings&) override { return S_OK; }
    HRESULT Login(bool) override { return S_OK; }
    HRESULT Start(const Trellick::AppControllerSettings&) override { return S_OK; }
    bool Stop(int) override { return true; }
    void UpdateShotList(const Trellick::ShotFilterSettings& filter) override { m_shotListRequests.push_back(filter); }
    bool IsShotListUpdating() override { return false; }
    void UpdateDownloadShotList(const Trellick::ShotFilterSettings&) override {}
    HRESULT StartDownloadManager() override { return S_OK; }
    HRESULT StopDownloadManager(int) override { return S_FALSE; }
    bool IsDownloadRunning() override { return false; }
    HRESULT DownloadShot(int, bool) override { return S_OK; }
    HRESULT SuspendShotDownload(int) override { return S_OK; }
    HRESULT StartProxyCombineManager() override { return S_OK; }
    HRESULT StopProxyCombineManager(int) override { return S_OK; }
    bool IsCombineRunning() override { return false; }
    HRESULT CombineShot(long long, bool) override { return S_OK; }
    HRESULT StartProxyTranscodeManager() override { return S_OK; }
    HRESULT StopProxyTranscodeManager(int) override { return S_OK; }
    bool IsTranscodeRunning() override { return false; }
    HRESULT TranscodeShot(long long, Trellick::TranscodeType) override { return S_OK; }
    HRESULT DeleteShotData(const Trellick::Model::DateTimeOffset*, const Trellick::Model::DateTimeOffset*) override
    {
        return S_OK;
    }
    HRESULT DeleteDownloadedShotData(std::vector<Trellick::ShotInfo>) override { return S_OK; }
    HRESULT DeleteWorkDirectory() override { return S_OK; }
    HRESULT RequestDeleteDataFilesWhenStop() override { return S_OK; }
    HRESULT UpdateShotMetadata(int, const Trellick::ShotMetadataUpdateInfo&) override { return S_OK; }
    HRESULT GetShotMetadata(int, Trellick::ShotMetadata&) override { return S_OK; }
    HRESULT GetDownloadedClipFiles(int, std::vector<std::string>&) override { return S_OK; }
    HRESULT GetDownloadedDirPath(int, std::string&) override { return S_OK; }
    HRESULT GetCombinedDirPath(int, std::string&) override { return S_OK; }
    HRESULT GetCombinedShotPath(int, std::string&) override { return S_OK; }
    HRESULT GetTranscodedDirPath(int, std::string&) override { return S_OK; }
    HRESULT GetTranscodedShotPath(int, std::string&) override { return S_OK; }
    HRESULT GetLogFolder(std::string&) override { return S_OK; }
};
