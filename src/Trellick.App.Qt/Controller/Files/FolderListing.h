#pragma once

#include <string>
#include <unordered_map>

namespace Trellick {

// The names in one folder, read in one listing: a look-up is then a search in
// memory instead of a look at the file system (ten thousands of names in a
// refresh of the downloaded list). Anything the folder holds counts, a
// symbolic link even when it dangles.
class FolderListing
{
public:
    // An empty folder is the working directory, as a path joined to it is.
    explicit FolderListing(const std::string& folder);

    // Whether the folder could be read; when not, nothing is found in it.
    bool IsRead() const { return m_isRead; }
    // Whether the folder held the name (a name, not a path) when it was read;
    // pIsLink, when given, tells whether it was a symbolic link.
    bool Has(const std::string& name, bool* pIsLink = nullptr) const;

private:
    bool m_isRead = false;
    // Each name and whether it is a symbolic link.
    std::unordered_map<std::string, bool> m_names;
};

} // namespace Trellick
