#pragma once

#include <string>

namespace Trellick {

// Tells whether something is at a path inside one folder, the folder opened
// once: each test walks only the path's part below the folder instead of the
// whole path (ten thousands of tests in a walk of the downloaded files).
// Anything at the path counts, a symbolic link even when it dangles, as with
// IFileOperation::IsExistFile. A path with a ".." part, which could leave the
// folder, is never found. Leading "/" are dropped, as util::Path::combine
// joins a folder and such a path.
class FolderProbe
{
public:
    // An empty folder is the working directory, as a path joined to it is.
    explicit FolderProbe(const std::string& folder);
    ~FolderProbe();
    FolderProbe(const FolderProbe&) = delete;
    FolderProbe& operator=(const FolderProbe&) = delete;

    // Whether the folder could be opened; when not, nothing is found in it.
    bool IsOpen() const { return m_descriptor >= 0; }
    // Whether something is at the path below the folder; an empty path is the
    // folder itself. pIsLink, when given, tells whether what is there is a
    // symbolic link.
    bool IsThere(const std::string& relativePath, bool* pIsLink = nullptr) const;

private:
    int m_descriptor = -1;
};

} // namespace Trellick
