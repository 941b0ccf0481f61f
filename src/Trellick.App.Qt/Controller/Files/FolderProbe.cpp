/*
 * Opens a folder once and tests relative paths against its descriptor with fstatat. The
 * constructor leaves the descriptor at -1 when the open fails, and IsThere then answers false.
 */
#include "Controller/Files/FolderProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trellick {

namespace {

bool HasParentPart(const std::string& path)
{
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Parts are compared whole: "a/.." is caught at its second part, while "..a" is an
        // ordinary name.
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

FolderProbe::FolderProbe(const std::string& folder)
{
    // O_PATH: searching the folder is all a test needs.
    m_descriptor = open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

FolderProbe::~FolderProbe()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

bool FolderProbe::IsThere(const std::string& relativePath, bool* pIsLink) const
{
    if (pIsLink != nullptr)
        *pIsLink = false;
    if (m_descriptor < 0)
        return false;
    const size_t start = relativePath.find_first_not_of('/');
    // An empty path, or one of slashes alone, names the open folder itself.
    if (start == std::string::npos)
        return true;
    const char* pPath = relativePath.c_str() + start;
    if (HasParentPart(relativePath))
        return false;
    struct stat status = {};
    // fstatat ignores the descriptor for an absolute path, which is why the leading slashes were
    // skipped.
    if (fstatat(m_descriptor, pPath, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (pIsLink != nullptr)
        *pIsLink = S_ISLNK(status.st_mode);
    return true;
}

} // namespace Trellick
