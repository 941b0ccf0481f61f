#pragma once

#include <string>

#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

// Why the download folder tree takes no file, as the model's codes say it:
// what the user is told when a download cannot write its files.
class SaveDirectoryCheck
{
public:
    // S_OK when folder, inside the download directory root, takes a new file;
    // MODEL_E_NO_SAVE_DIRECTORY when root or folder is not there;
    // MODEL_E_INVALID_DIRECTORY when folder is there but refuses files (a
    // read-only drive, no access); MODEL_E_STORAGE_LESS when its drive is full.
    static HRESULT Check(const std::string& root, const std::string& folder);
    // The same for a folder still to be made below root: its nearest folder
    // that exists is checked, root at the highest.
    static HRESULT CheckToCreate(const std::string& root, const std::string& folder);
};

} // namespace Trellick::Model::Service
