#pragma once

#include <string>
#include <vector>

#include "Service/Download/ClipDownloadState.h"
#include "Service/Download/ClipFile.h"
#include "Service/Download/ClipTask.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// A clip's files: its folder tree, the service's list of its files and the
// paths they take on disk. One clip's run, on the task's thread, whose stop
// ends the file list's request and its waits.
class ClipFileList
{
public:
    // pWebService asks for the file list; identity names the run's clip and
    // shot in the log lines. Everything given outlives the list.
    ClipFileList(Trellick::Model::Repository::IProxyRepository* pRepository, Trellick::SDK::IWebService* pWebService,
                 ClipTask& task, const ClipDownloadState& identity, appfw::logging::LoggerHelper& log);

    // Creates the clip folder tree below root; clipFolder receives the clip
    // folder relative to root. A shot directory that would leave root is refused.
    HRESULT CreateDownloadDirectory(const std::string& root, const std::string& shotDirectory,
                                    std::string& clipFolder);
    // The clip's files with paths relative to the download directory; S_FALSE
    // when asked to stop. After three failed tries: MODEL_E_NOT_FOUND, with
    // the shot suspended, when the service answered each time that it no
    // longer has the clip; the network's code when nothing answered; else
    // E_FAIL, the clip's own failure. The account refused ends it at the
    // first try with the refusal's code.
    HRESULT GetDownloadFiles(const std::string& clipFolder, int clipNumber,
                             Trellick::Model::Repository::IProxyClipData* pClip, const std::string& format,
                             std::vector<ClipFile>& files);
    // Gives the clip's files a name of their own when another clip row owns
    // the video path already, and records the video path as the clip's.
    HRESULT ClaimVideoPath(Trellick::Model::Repository::IProxyClipData* pClip, std::vector<ClipFile>& files);

private:
    Trellick::Model::Repository::IProxyRepository* m_pRepository;
    Trellick::SDK::IWebService* m_pWebService;
    ClipTask& m_task;
    const ClipDownloadState m_identity;
    appfw::logging::LoggerHelper& m_log;
};

} // namespace Trellick::Model::Service
