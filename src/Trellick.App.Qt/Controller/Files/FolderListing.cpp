#include "Controller/Files/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace Trellick {

FolderListing::FolderListing(const std::string& folder)
{
    DIR* pFolder = opendir(folder.empty() ? "." : folder.c_str());
    if (pFolder == nullptr)
        return;
    const int descriptor = dirfd(pFolder);
    for (;;)
    {
        errno = 0;
        const dirent* pEntry = readdir(pFolder);
        if (pEntry == nullptr)
            break;
        if (std::strcmp(pEntry->d_name, ".") == 0 || std::strcmp(pEntry->d_name, "..") == 0)
            continue;
        bool isLink = pEntry->d_type == DT_LNK;
        // Some file systems do not tell the kind in the listing; a name whose
        // kind cannot be told is taken as a link, which is looked at through
        // its full path.
        struct stat status = {};
        if (pEntry->d_type == DT_UNKNOWN)
            isLink = fstatat(descriptor, pEntry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(status.st_mode);
        m_names.emplace(pEntry->d_name, isLink);
    }
    // A listing cut short by an error is not one: nothing is found in it.
    m_isRead = errno == 0;
    if (!m_isRead)
        m_names.clear();
    closedir(pFolder);
}

bool FolderListing::Has(const std::string& name, bool* pIsLink) const
{
    if (pIsLink != nullptr)
        *pIsLink = false;
    const auto found = m_names.find(name);
    if (found == m_names.end())
        return false;
    if (pIsLink != nullptr)
        *pIsLink = found->second;
    return true;
}

} // namespace Trellick
