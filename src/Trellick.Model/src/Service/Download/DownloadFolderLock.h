#pragma once

#include <string>

#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

// One download service's claim on its download folder, so that two running
// programs never write the same files: a hidden file in the folder, locked
// while the claim is held. The system lets the lock go with its holder,
// however that ends. The file itself stays.
class DownloadFolderLock
{
public:
    static constexpr const char* kFileName = ".trellick-lite.lock";

    DownloadFolderLock() = default;
    ~DownloadFolderLock() { Release(); }
    DownloadFolderLock(const DownloadFolderLock&) = delete;
    DownloadFolderLock& operator=(const DownloadFolderLock&) = delete;

    // S_OK when the claim is held; MODEL_E_DIRECTORY_IN_USE when another
    // holds it; MODEL_E_INVALID_DIRECTORY when the file cannot be made. A
    // drive that keeps no locks is not claimed, and S_FALSE says so.
    HRESULT Acquire(const std::string& folder);
    void Release();

private:
    int m_file = -1;
};

} // namespace Trellick::Model::Service
