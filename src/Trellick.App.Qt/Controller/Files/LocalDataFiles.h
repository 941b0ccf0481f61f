#pragma once

#include <string>

#include "Controller/ControlLoop/PendingValue.h"
#include "Settings/AppControllerSettings.h"
#include "Settings/AppSettings.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "appfw/io/IFileOperation.h"
#include "appfw/logging/LoggerHelper.h"
#include "comptr.h"

namespace Trellick {

// The controller's own data on disk: the database file in the data directory,
// the work directory, and their removal with the downloads and thumbnails at
// the stop after a user asked for it.
class LocalDataFiles
{
public:
    // directories: the controller's, set when it starts.
    LocalDataFiles(const ComPtr<Model::Repository::IProxyRepository>& pRepository,
                   const ComPtr<appfw::io::IFileOperation>& pFileOperation,
                   const PendingValue<AppSettings>& appSettings, const AppControllerSettings& directories,
                   appfw::logging::LoggerHelper& logger)
        : m_pRepository(pRepository), m_pFileOperation(pFileOperation), m_appSettings(appSettings),
          m_directories(directories), m_logger(logger)
    {
    }

    HRESULT OpenDatabase();
    // S_FALSE when there is none; a failed removal is logged and returned.
    HRESULT DeleteWorkDirectory();
    void RequestRemovalAtStop() { m_isRemovalRequested = true; }
    // Once the database is closed: the database file, the download, thumbnail
    // and work directories go when a removal was asked for.
    void RemoveWhenRequested();

private:
    std::string GetDatabasePath() const;
    void DeleteDatabase();
    void DeleteDataDirectory(const std::string& path, const char* failureFormat);

    const ComPtr<Model::Repository::IProxyRepository>& m_pRepository;
    const ComPtr<appfw::io::IFileOperation>& m_pFileOperation;
    const PendingValue<AppSettings>& m_appSettings;
    const AppControllerSettings& m_directories;
    appfw::logging::LoggerHelper& m_logger;
    bool m_isRemovalRequested = false;
};

} // namespace Trellick
