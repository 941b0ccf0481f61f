#pragma once

#include <string>

#include "Controller/Files/DownloadedShotFiles.h"
#include "Controller/Files/FolderProbe.h"
#include "Controller/IViewController.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "comptr.h"

namespace Trellick {

// Marks downloaded shots whose clip files have gone as Error in both lists; it
// never clears a mark and never changes the database.
class DownloadedFileCheck
{
public:
    DownloadedFileCheck(const ComPtr<Model::Repository::IProxyRepository>& pRepository,
                        const ComPtr<appfw::io::IFileOperation>& pFileOperation, IViewController* pViewController,
                        const PendingValue<NetworkSettings>& networkSettings, DownloadedShotFiles& files,
                        appfw::logging::LoggerHelper& logger)
        : m_pRepository(pRepository), m_pFileOperation(pFileOperation), m_pViewController(pViewController),
          m_networkSettings(networkSettings), m_files(files), m_logger(logger)
    {
    }

    void Run();

private:
    // The check of one shot with a missing clip file, from its clip records.
    void CheckShotClipFiles(long long shotId, const FolderProbe& downloads, const std::string& downloadDirectory);
    // Whether the configured transcode output of the row is complete on disk.
    bool IsTranscodedOutputUsable(Model::Repository::IProxyDownloadShotData* pRow, const std::string& transcodedPath,
                                  const std::string& downloadDirectory);
    void ReportMissingFile(Model::Repository::IProxyDownloadShotData* pRow, bool combined, bool transcoded,
                           bool askStatus);

    const ComPtr<Model::Repository::IProxyRepository>& m_pRepository;
    const ComPtr<appfw::io::IFileOperation>& m_pFileOperation;
    IViewController* m_pViewController;
    const PendingValue<NetworkSettings>& m_networkSettings;
    DownloadedShotFiles& m_files;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
