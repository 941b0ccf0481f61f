#pragma once

#include <string>

#include "Controller/ControllerContext.h"
#include "Controller/Files/DownloadedShotFiles.h"
#include "Controller/Files/FolderProbe.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"

namespace Trellick {

// Marks downloaded shots whose clip files have gone as Error in both lists; it
// never clears a mark and never changes the database.
class DownloadedFileCheck
{
public:
    DownloadedFileCheck(ControllerContext& context, DownloadedShotFiles& files) : m_context(context), m_files(files) {}

    void Run();

private:
    // The check of one shot with a missing clip file, from its clip records.
    void CheckShotClipFiles(long long shotId, const FolderProbe& downloads, const std::string& downloadDirectory);
    // Whether the configured transcode output of the row is complete on disk.
    bool IsTranscodedOutputUsable(Model::Repository::IProxyDownloadShotData* pRow, const std::string& transcodedPath,
                                  const std::string& downloadDirectory);
    void ReportMissingFile(Model::Repository::IProxyDownloadShotData* pRow, bool combined, bool transcoded,
                           bool askStatus);

    ControllerContext& m_context;
    appfw::logging::LoggerHelper& m_logger = m_context.logger;
    DownloadedShotFiles& m_files;
};

} // namespace Trellick
