#pragma once

#include <string>

#include "Controller/ControllerContext.h"
#include "Controller/Files/DownloadedShotFiles.h"
#include "Record/ShotInfo.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"

namespace Trellick {

// The downloaded-shot list of the view: its refresh from the database and the
// files on disk, and the row of a shot that has just finished downloading.
class DownloadedShotList
{
public:
    DownloadedShotList(ControllerContext& context, DownloadedShotFiles& files) : m_context(context), m_files(files) {}

    // Reads every downloaded shot and hands the list to the view.
    HRESULT Update();
    // The row of a shot that has just finished downloading; no clip or transcode check.
    HRESULT GetShotInfo(Model::Repository::IProxyDownloadShotData* pRow, ShotInfo& shot);

private:
    // The fields that the refresh and the single row share, all but the thumbnail.
    void FillHead(Model::Repository::IProxyDownloadShotData* pRow, const std::string& downloadDirectory,
                  ShotInfo& shot);

    ControllerContext& m_context;
    appfw::logging::LoggerHelper& m_logger = m_context.logger;
    DownloadedShotFiles& m_files;
};

} // namespace Trellick
