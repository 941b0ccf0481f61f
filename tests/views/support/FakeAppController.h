#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Controller/IAppController.h"

// A controller that records the requests of the views and answers them as
// prepared: success and no data unless a test says otherwise. GUI thread
// only, except the download state, which a test may change from any thread.
class FakeAppController : public Trellick::IAppController
{
public:
    std::vector<Trellick::ShotFilterSettings> m_shotListRequests;

    std::atomic<bool> m_isDownloadRunning{false};
    std::atomic<int> m_isDownloadRunningCalls{0};
    bool m_isCombineRunning = false;
    bool m_isTranscodeRunning = false;
    HRESULT m_startResult = S_OK;
    int m_startCalls = 0;
    // Answers of the three stops in turn; "already stopped" once a list is used up.
    std::deque<HRESULT> m_stopAnswers;
    std::deque<HRESULT> m_combineStopAnswers;
    std::deque<HRESULT> m_transcodeStopAnswers;
    int m_stopCalls = 0;
    // When set, answers StopDownloadManager in place of m_stopAnswers.
    std::function<HRESULT(int timeoutMs)> m_stopHandler;
    int m_combineStopCalls = 0;
    int m_transcodeStopCalls = 0;
    // (shot number, resume) of each download request; answers by shot number.
    std::vector<std::pair<int, bool>> m_downloads;
    std::map<int, HRESULT> m_downloadResults;
    std::vector<int> m_suspends;
    // Downloaded folders and clip files by shot number; a shot without a folder answers MODEL_E_NOT_FOUND.
    std::map<int, std::string> m_downloadedDirs;
    std::map<int, std::vector<std::string>> m_clipFiles;
    HRESULT m_metadataReadResult = S_OK;
    Trellick::ShotMetadata m_metadata;
    HRESULT m_metadataWriteResult = S_OK;
    std::vector<std::pair<int, Trellick::ShotMetadataUpdateInfo>> m_metadataWrites;
    HRESULT m_logFolderResult = S_FALSE;
    std::string m_logFolder;

    HRESULT SetAppSettings(const Trellick::AppSettings&) override { return S_OK; }
    HRESULT SetNetworkSettings(const Trellick::NetworkSettings&) override { return S_OK; }
    HRESULT Login(bool) override { return S_OK; }
    HRESULT Start(const Trellick::AppControllerSettings&) override { return S_OK; }
    bool Stop(int) override { return true; }
    void UpdateShotList(const Trellick::ShotFilterSettings& filter) override { m_shotListRequests.push_back(filter); }
    bool IsShotListUpdating() override { return false; }
    void UpdateDownloadShotList(const Trellick::ShotFilterSettings&) override {}
    HRESULT StartDownloadManager() override
    {
        ++m_startCalls;
        return m_startResult;
    }
    HRESULT StopDownloadManager(int timeoutMs) override
    {
        ++m_stopCalls;
        return m_stopHandler ? m_stopHandler(timeoutMs) : Next(m_stopAnswers);
    }
    bool IsDownloadRunning() override
    {
        ++m_isDownloadRunningCalls;
        return m_isDownloadRunning;
    }
    HRESULT DownloadShot(int shotNumber, bool resume) override
    {
        m_downloads.emplace_back(shotNumber, resume);
        const auto found = m_downloadResults.find(shotNumber);
        return found != m_downloadResults.end() ? found->second : S_OK;
    }
    HRESULT SuspendShotDownload(int shotNumber) override
    {
        m_suspends.push_back(shotNumber);
        return S_OK;
    }
    HRESULT StartProxyCombineManager() override { return S_OK; }
    HRESULT StopProxyCombineManager(int) override
    {
        ++m_combineStopCalls;
        return Next(m_combineStopAnswers, S_OK);
    }
    bool IsCombineRunning() override { return m_isCombineRunning; }
    HRESULT CombineShot(long long, bool) override { return S_OK; }
    HRESULT StartProxyTranscodeManager() override { return S_OK; }
    HRESULT StopProxyTranscodeManager(int) override
    {
        ++m_transcodeStopCalls;
        return Next(m_transcodeStopAnswers, S_OK);
    }
    bool IsTranscodeRunning() override { return m_isTranscodeRunning; }
    HRESULT TranscodeShot(long long, Trellick::TranscodeType) override { return S_OK; }
    HRESULT DeleteShotData(const Trellick::Model::DateTimeOffset*, const Trellick::Model::DateTimeOffset*) override
    {
        return S_OK;
    }
    HRESULT DeleteDownloadedShotData(std::vector<Trellick::ShotInfo>) override { return S_OK; }
    HRESULT DeleteWorkDirectory() override { return S_OK; }
    HRESULT RequestDeleteDataFilesWhenStop() override { return S_OK; }
    HRESULT UpdateShotMetadata(int shotNumber, const Trellick::ShotMetadataUpdateInfo& info) override
    {
        m_metadataWrites.emplace_back(shotNumber, info);
        return m_metadataWriteResult;
    }
    HRESULT GetShotMetadata(int, Trellick::ShotMetadata& metadata) override
    {
        if (m_metadataReadResult == S_OK)
            metadata = m_metadata;
        return m_metadataReadResult;
    }
    HRESULT GetDownloadedClipFiles(int shotNumber, std::vector<std::string>& files) override
    {
        const auto found = m_clipFiles.find(shotNumber);
        files = found != m_clipFiles.end() ? found->second : std::vector<std::string>();
        return S_OK;
    }
    HRESULT GetDownloadedDirPath(int shotNumber, std::string& path) override
    {
        const auto found = m_downloadedDirs.find(shotNumber);
        if (found == m_downloadedDirs.end())
            return static_cast<HRESULT>(0xA1010100u);
        path = found->second;
        return S_OK;
    }
    HRESULT GetCombinedDirPath(int, std::string&) override { return S_OK; }
    HRESULT GetCombinedShotPath(int, std::string&) override { return S_OK; }
    HRESULT GetTranscodedDirPath(int, std::string&) override { return S_OK; }
    HRESULT GetTranscodedShotPath(int, std::string&) override { return S_OK; }
    HRESULT GetLogFolder(std::string& path) override
    {
        if (m_logFolderResult == S_OK)
            path = m_logFolder;
        return m_logFolderResult;
    }

private:
    static HRESULT Next(std::deque<HRESULT>& answers, HRESULT whenUsedUp = S_FALSE)
    {
        if (answers.empty())
            return whenUsedUp;
        const HRESULT answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
