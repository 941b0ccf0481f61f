/*
 * Stands in for the application controller in view tests: requests are noted in lists and
 * counters, and no real work follows them. A test sets the public answer members before the view
 * acts and reads the recordings afterwards. Answers come from fixed result members, from queues
 * that Next consumes call by call, or from maps looked up by shot number or ID. The running flags
 * do not follow the start and stop calls, so a test that needs them to change must do so itself,
 * for example in m_stopHandler.
 */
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
    // Counts the polls, so a test can tell that a view has asked for the state and not just that
    // time has passed.
    std::atomic<int> m_isDownloadRunningCalls{0};
    bool m_isCombineRunning = false;
    bool m_isTranscodeRunning = false;
    HRESULT m_startResult = S_OK;
    int m_startCalls = 0;
    // Answers of the three stops in turn; "already stopped" once a list is used up.
    std::deque<HRESULT> m_stopAnswers;
    // Once empty, this queue and the transcode one answer S_OK, while m_stopAnswers falls back to
    // S_FALSE.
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
    // With this default GetLogFolder leaves the caller's path alone; a test must set S_OK as well
    // as m_logFolder to hand out a folder.
    HRESULT m_logFolderResult = S_FALSE;
    std::string m_logFolder;

    // The downloaded list's and the settings panels' requests, in order.
    std::vector<Trellick::ShotFilterSettings> m_downloadShotListRequests;
    std::vector<Trellick::AppSettings> m_appSettings;
    std::vector<Trellick::NetworkSettings> m_networkSettings;
    std::vector<bool> m_logins; // the loginOnly argument of each login
    HRESULT m_loginResult = S_OK;
    bool m_isShotListUpdating = false;
    std::vector<long long> m_combines;
    std::vector<std::pair<long long, Trellick::TranscodeType>> m_transcodes;
    // One inner list per call, so two deletions of one shot differ from one deletion of two.
    std::vector<std::vector<Trellick::ShotInfo>> m_downloadedShotDeletions;
    // The bounds of each database deletion; a null bound is kept as false.
    struct ShotDataDeletion
    {
        // Look at the flag before the bound: without a bound, the value beside it is merely a
        // default-constructed one.
        bool hasFrom;
        Trellick::Model::DateTimeOffset from;
        bool hasTo;
        Trellick::Model::DateTimeOffset to;
    };
    std::vector<ShotDataDeletion> m_shotDataDeletions;
    int m_workDirectoryDeletions = 0;
    int m_deleteDataFilesRequests = 0;
    HRESULT m_deleteDataFilesResult = S_OK;
    // Combined files and folders by shot ID; other shots answer success and no path.
    std::map<int, std::string> m_combinedShotPaths;
    std::map<int, std::string> m_combinedDirPaths;

    HRESULT SetAppSettings(const Trellick::AppSettings& settings) override
    {
        m_appSettings.push_back(settings);
        return S_OK;
    }
    HRESULT SetNetworkSettings(const Trellick::NetworkSettings& settings) override
    {
        m_networkSettings.push_back(settings);
        return S_OK;
    }
    // The request is recorded before the answer is given, so a refused login also appears in
    // m_logins.
    HRESULT Login(bool loginOnly) override
    {
        m_logins.push_back(loginOnly);
        return m_loginResult;
    }
    HRESULT Start(const Trellick::AppControllerSettings&) override { return S_OK; }
    bool Stop(int) override { return true; }
    void UpdateShotList(const Trellick::ShotFilterSettings& filter) override { m_shotListRequests.push_back(filter); }
    bool IsShotListUpdating() override { return m_isShotListUpdating; }
    void UpdateDownloadShotList(const Trellick::ShotFilterSettings& filter) override
    {
        m_downloadShotListRequests.push_back(filter);
    }
    HRESULT StartDownloadManager() override
    {
        ++m_startCalls;
        return m_startResult;
    }
    // The count goes up before the handler runs, so a handler that reads m_stopCalls sees the
    // current call included. While a handler is set, m_stopAnswers is not consumed.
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
    // Recorded whatever the answer. With m_downloadResults holding {7, E_FAIL}, DownloadShot(7,
    // true) adds (7, true) and returns E_FAIL, while shot 8 gets S_OK.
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
    HRESULT CombineShot(long long shotId, bool) override
    {
        m_combines.push_back(shotId);
        return S_OK;
    }
    HRESULT StartProxyTranscodeManager() override { return S_OK; }
    HRESULT StopProxyTranscodeManager(int) override
    {
        ++m_transcodeStopCalls;
        return Next(m_transcodeStopAnswers, S_OK);
    }
    bool IsTranscodeRunning() override { return m_isTranscodeRunning; }
    HRESULT TranscodeShot(long long shotId, Trellick::TranscodeType type) override
    {
        m_transcodes.emplace_back(shotId, type);
        return S_OK;
    }
    HRESULT DeleteShotData(const Trellick::Model::DateTimeOffset* pFrom,
                           const Trellick::Model::DateTimeOffset* pTo) override
    {
        // The bounds are copied during the call, so the caller's pointers need not stay valid. A
        // null pFrom with a set pTo is stored as {false, default, true, *pTo}.
        m_shotDataDeletions.push_back({pFrom != nullptr, pFrom != nullptr ? *pFrom : Trellick::Model::DateTimeOffset{},
                                       pTo != nullptr, pTo != nullptr ? *pTo : Trellick::Model::DateTimeOffset{}});
        return S_OK;
    }
    HRESULT DeleteDownloadedShotData(std::vector<Trellick::ShotInfo> shots) override
    {
        m_downloadedShotDeletions.push_back(std::move(shots));
        return S_OK;
    }
    HRESULT DeleteWorkDirectory() override
    {
        ++m_workDirectoryDeletions;
        return S_OK;
    }
    HRESULT RequestDeleteDataFilesWhenStop() override
    {
        ++m_deleteDataFilesRequests;
        return m_deleteDataFilesResult;
    }
    HRESULT UpdateShotMetadata(int shotNumber, const Trellick::ShotMetadataUpdateInfo& info) override
    {
        m_metadataWrites.emplace_back(shotNumber, info);
        return m_metadataWriteResult;
    }
    // The shot number is ignored: one prepared m_metadata serves all shots. It is copied out only
    // for exactly S_OK, so even a success code such as S_FALSE leaves the caller's metadata
    // unchanged.
    HRESULT GetShotMetadata(int, Trellick::ShotMetadata& metadata) override
    {
        if (m_metadataReadResult == S_OK)
            metadata = m_metadata;
        return m_metadataReadResult;
    }
    HRESULT GetDownloadedClipFiles(int shotNumber, std::vector<std::string>& files) override
    {
        // An unknown shot still answers S_OK, and the list is replaced by an empty one, so nothing
        // from an earlier call remains in it.
        const auto found = m_clipFiles.find(shotNumber);
        files = found != m_clipFiles.end() ? found->second : std::vector<std::string>();
        return S_OK;
    }
    HRESULT GetDownloadedDirPath(int shotNumber, std::string& path) override
    {
        const auto found = m_downloadedDirs.find(shotNumber);
        // The top bit is set, so the value is negative as an HRESULT and FAILED() holds for it.
        // The path is left as the caller passed it.
        if (found == m_downloadedDirs.end())
            return static_cast<HRESULT>(0xA1010100u);
        path = found->second;
        return S_OK;
    }
    HRESULT GetCombinedDirPath(int shotId, std::string& path) override
    {
        return Find(m_combinedDirPaths, shotId, path);
    }
    HRESULT GetCombinedShotPath(int shotId, std::string& path) override
    {
        return Find(m_combinedShotPaths, shotId, path);
    }
    HRESULT GetTranscodedDirPath(int, std::string&) override { return S_OK; }
    HRESULT GetTranscodedShotPath(int, std::string&) override { return S_OK; }
    HRESULT GetLogFolder(std::string& path) override
    {
        if (m_logFolderResult == S_OK)
            path = m_logFolder;
        return m_logFolderResult;
    }

private:
    // Answers S_OK whether or not the shot is listed. For an unlisted shot the path keeps its
    // previous content, so a caller that tests for an empty path must pass in an empty string.
    static HRESULT Find(const std::map<int, std::string>& paths, int shotId, std::string& path)
    {
        const auto found = paths.find(shotId);
        if (found != paths.end())
            path = found->second;
        return S_OK;
    }
    // Takes answers from the front, one per call. A queue of {S_OK, S_FALSE} gives S_OK, then
    // S_FALSE, then whenUsedUp from the third call on.
    static HRESULT Next(std::deque<HRESULT>& answers, HRESULT whenUsedUp = S_FALSE)
    {
        if (answers.empty())
            return whenUsedUp;
        // Copied out first, because pop_front destroys the element.
        const HRESULT answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
