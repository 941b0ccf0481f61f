/*
 * Measures a file through stat, which follows symbolic links; a directory gives -1, an empty file
 * 0.
 */
#include "Service/Download/ClipFile.h"

#include <sys/stat.h>

namespace Trellick::Model::Service {

long long ClipFile::SizeOnDisk(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<long long>(status.st_size);
}

} // namespace Trellick::Model::Service
