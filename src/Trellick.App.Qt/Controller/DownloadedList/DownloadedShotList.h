#pragma once

#include <string>

#include "Controller/Files/DownloadedShotFiles.h"
#include "Controller/IViewController.h"
#include "Record/ShotInfo.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "comptr.h"

namespace Trellick {

// The downloaded-shot list of the view: its refresh from the database and the
// files on disk, and the row of a shot that has just finished downloading.
class DownloadedShotList
{
public:
    DownloadedShotList(const ComPtr<Model::Repository::IProxyRepository>& pRepository,
                       const ComPtr<appfw::io::IFileOperation>& pFileOperation, IViewController* pViewController,
                       DownloadedShotFiles& files, appfw::logging::LoggerHelper& logger)
        : m_pRepository(pRepository), m_pFileOperation(pFileOperation), m_pViewController(pViewController),
          m_files(files), m_logger(logger)
    {
    }

    // Reads every downloaded shot and hands the list to the view.
    HRESULT Update();
    // The row of a shot that has just finished downloading; no clip or transcode check.
    HRESULT GetShotInfo(Model::Repository::IProxyDownloadShotData* pRow, ShotInfo& shot);

private:
    // The fields that the refresh and the single row share, all but the thumbnail.
    void FillHead(Model::Repository::IProxyDownloadShotData* pRow, const std::string& downloadDirectory,
                  ShotInfo& shot);

    const ComPtr<Model::Repository::IProxyRepository>& m_pRepository;
    const ComPtr<appfw::io::IFileOperation>& m_pFileOperation;
    IViewController* m_pViewController;
    DownloadedShotFiles& m_files;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
