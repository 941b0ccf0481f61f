#include "Service/Download/DownloadFolderLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Path.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

HRESULT DownloadFolderLock::Acquire(const std::string& folder)
{
    Release();
    // Not passed on to the programs this one starts: an ffmpeg left behind
    // would hold the claim.
    const int file = ::open(util::Path::combine(folder, kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
        return MODEL_E_INVALID_DIRECTORY;
    int locked = 0;
    do
        locked = ::flock(file, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        const int error = errno;
        ::close(file);
        return error == EWOULDBLOCK ? MODEL_E_DIRECTORY_IN_USE : S_FALSE;
    }
    m_file = file;
    return S_OK;
}

void DownloadFolderLock::Release()
{
    if (m_file < 0)
        return;
    ::close(m_file); // ends the lock
    m_file = -1;
}

} // namespace Trellick::Model::Service
