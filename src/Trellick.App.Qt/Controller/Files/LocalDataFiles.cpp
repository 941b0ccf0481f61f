/*
 * Opens the controller's database and removes its data from disk. A removal is asked for first and
 * carried out later, when RemoveWhenRequested finds the flag set. It then closes the database,
 * deletes its file, and passes the data directories one by one through a guard that can refuse
 * them. Failures on that path are logged and do not stop the remaining steps.
 */
#include "Controller/Files/LocalDataFiles.h"

#include <vector>

#include "Controller/Files/DataRemovalGuard.h"
#include "Path.h"

namespace Trellick {

std::string LocalDataFiles::GetDatabasePath() const
{
    return util::Path::combine(m_directories.DataDirectory, "ProxyDB.sqlite");
}

HRESULT LocalDataFiles::OpenDatabase()
{
    const std::string path = GetDatabasePath();
    const HRESULT hr = m_pRepository->Open(nullptr, path.c_str(), nullptr, nullptr);
    if (FAILED(hr))
        LOG_ERROR(m_logger, "Failed to open database.(0x%08X) : File=%s", static_cast<unsigned>(hr), path.c_str());
    return hr;
}

HRESULT LocalDataFiles::DeleteWorkDirectory()
{
    const std::string& path = m_directories.TempDirectory;
    // A missing directory counts as success, told apart by S_FALSE.
    if (m_pFileOperation->IsExistDirectory(path.c_str()) != S_OK)
        return S_FALSE;
    const HRESULT hr = m_pFileOperation->RemoveDirectory(path.c_str());
    if (FAILED(hr))
    {
        LOG_ERROR(m_logger, "Failed to delete work directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                  path.c_str());
        return hr;
    }
    return S_OK;
}

void LocalDataFiles::RemoveWhenRequested()
{
    if (!m_isRemovalRequested)
        return;
    DeleteDatabase();
    DeleteDataDirectory(m_appSettings.Get().DownloadDirectoryPath,
                        "Failed to delete download directory.(0x%08X) : Path=%s");
    DeleteDataDirectory(m_directories.ThumbnailDirectory, "Failed to delete thumbnail directory.(0x%08X) : Path=%s");
    DeleteDataDirectory(m_directories.TempDirectory, "Failed to delete work directory.(0x%08X) : Path=%s");
    // Cleared even when a step failed, so a second call does nothing unless a removal is asked for
    // again.
    m_isRemovalRequested = false;
}

void LocalDataFiles::DeleteDatabase()
{
    // Closed before the deletion, so the repository does not go on using a file that has been
    // removed.
    m_pRepository->Close();
    const std::string path = GetDatabasePath();
    if (m_pFileOperation->IsExistFile(path.c_str()) != S_OK)
        return;
    const HRESULT hr = m_pFileOperation->DeleteFile(path.c_str());
    if (FAILED(hr))
        LOG_WARN(m_logger, "Failed to delete database file.(0x%08X) : File=%s", static_cast<unsigned>(hr),
                 path.c_str());
}

// The format is handed to LOG_WARN with the result code and the path, so it must hold a "%08X" and
// a "%s" in that order.
void LocalDataFiles::DeleteDataDirectory(const std::string& path, const char* failureFormat)
{
    // A directory setting may point at the user's own folders: those are never removed.
    std::string reason;
    const std::vector<std::string> kept = {m_directories.DataDirectory, DataRemovalGuard::ApplicationDirectory()};
    // The guard is asked before the disk is touched, and the reason it fills in goes into the
    // warning.
    if (!DataRemovalGuard::IsRemovable(path, kept, reason))
    {
        LOG_WARN(m_logger, "Refused to delete directory (%s). : Path=%s", reason.c_str(), path.c_str());
        return;
    }
    if (m_pFileOperation->IsExistDirectory(path.c_str()) != S_OK)
        return;
    const HRESULT hr = m_pFileOperation->RemoveDirectory(path.c_str());
    if (FAILED(hr))
        LOG_WARN(m_logger, failureFormat, static_cast<unsigned>(hr), path.c_str());
}

} // namespace Trellick
