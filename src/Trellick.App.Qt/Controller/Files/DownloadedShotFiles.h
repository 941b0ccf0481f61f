#pragma once

#include <string>
#include <vector>

#include "Controller/ControlLoop/PendingValue.h"
#include "Controller/Files/FolderListing.h"
#include "Settings/AppControllerSettings.h"
#include "Settings/AppSettings.h"
#include "Settings/NetworkSettings.h"
#include "Trellick/Model/Repository/IProxyDownloadShotData.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "Trellick/Model/Service/TransType.h"
#include "appfw/io/IFileOperation.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick {

// Where the files of a downloaded shot lie: the download directory joined with
// the relative paths that the download, combine and transcode services store,
// and the thumbnails in the thumbnail directory. Nothing here creates, checks
// or removes a folder, apart from the existence test of the log folder.
class DownloadedShotFiles
{
public:
    // directories: the controller's, set when it starts.
    DownloadedShotFiles(const ComPtr<Model::Repository::IProxyRepository>& pRepository,
                        const ComPtr<appfw::io::IFileOperation>& pFileOperation,
                        const PendingValue<AppSettings>& appSettings,
                        const PendingValue<NetworkSettings>& networkSettings, const AppControllerSettings& directories,
                        appfw::logging::LoggerHelper& logger)
        : m_pRepository(pRepository), m_pFileOperation(pFileOperation), m_appSettings(appSettings),
          m_networkSettings(networkSettings), m_directories(directories), m_logger(logger)
    {
    }

    // The download directory of the current settings.
    std::string DownloadDirectory() const;
    // The transcode service's format of the transcode setting.
    Model::Service::TransType ConfiguredFormat() const;
    // The thumbnail folder's names, read once.
    FolderListing ListThumbnails() const { return FolderListing(m_directories.ThumbnailDirectory); }

    // The sub-folder of a shot's folder that holds its transcoded files.
    static constexpr const char* kTranscodeFolder = "transcode";
    // The download directory joined with the row's AssetPath and the sub-folder (may be null).
    static std::string GetShotFolder(Model::Repository::IProxyDownloadShotData* pRow,
                                     const std::string& downloadDirectory, const char* subfolder);
    // The row's combined file when it is complete; empty otherwise.
    static std::string GetCombinedFilePath(Model::Repository::IProxyDownloadShotData* pRow,
                                           const std::string& downloadDirectory);
    bool IsCombinedFileExisting(Model::Repository::IProxyDownloadShotData* pRow, const std::string& downloadDirectory);
    // The transcoded file of the configured format the row tells of (not
    // looked for); empty when it tells of none.
    std::string GetTranscodedFileToFind(Model::Repository::IProxyDownloadShotData* pRow,
                                        const std::string& downloadDirectory);
    // The transcoded file of the configured format exists.
    bool IsTranscodedFileExisting(Model::Repository::IProxyDownloadShotData* pRow);
    HRESULT GetTranscodedShotPath(Model::Repository::IProxyDownloadShotData* pRow, const std::string& downloadDirectory,
                                  std::string& path);
    // The first of the thumbnail files the thumbnail download manager may have
    // stored for the clip; empty when there is none. The list refresh looks for
    // it in the thumbnail folder's listing, read once.
    std::string FindThumbnailFile(const std::string& globalClipId, const FolderListing* pThumbnails);
    // The path of a thumbnail file named by the service, inside the thumbnail
    // directory; empty when no safe name remains.
    std::string GetThumbnailFilePath(const std::string& name);

    // The controller's path queries.
    HRESULT GetDownloadedClipFiles(int shotNumber, std::vector<std::string>& files);
    HRESULT GetDownloadedDirPath(int shotNumber, std::string& path);
    HRESULT GetCombinedDirPath(int shotId, std::string& path);
    HRESULT GetCombinedShotPath(int shotId, std::string& path);
    HRESULT GetTranscodedDirPath(int shotId, std::string& path);
    HRESULT GetTranscodedShotPath(int shotId, std::string& path);
    HRESULT GetLogFolder(std::string& path);

private:
    // The Shot row and its clips of a shot number.
    HRESULT FindShotClips(int shotNumber, const std::string& url,
                          ComPtr<Model::Repository::IRepositoryDataList>& clips);
    // The DownloadShot row of a shot ID, without a message.
    HRESULT FindDownloadShot(int shotId, ComPtr<Model::Repository::IProxyDownloadShotData>& row);
    // The folder of the shot of a shot ID, or its sub-folder; S_FALSE when its
    // row has no AssetPath.
    HRESULT GetDownloadShotFolder(int shotId, const char* subfolder, std::string& path);
    // ".mxf", ".mp4", or the HLS playlist's ".m3u8".
    static const char* GetTranscodeExtension(Model::Service::TransType format);

    const ComPtr<Model::Repository::IProxyRepository>& m_pRepository;
    const ComPtr<appfw::io::IFileOperation>& m_pFileOperation;
    const PendingValue<AppSettings>& m_appSettings;
    const PendingValue<NetworkSettings>& m_networkSettings;
    const AppControllerSettings& m_directories;
    appfw::logging::LoggerHelper& m_logger;
};

} // namespace Trellick
