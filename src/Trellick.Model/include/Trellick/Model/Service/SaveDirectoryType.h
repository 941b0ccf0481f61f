#pragma once

#include <cstdint>

namespace Trellick::Model::Service {

// What one level of the download folder tree is named after.
enum class SaveDirectoryType : int32_t
{
    None = 0,   // the level is not used
    Date = 1,   // the recording date, yyyymmdd
    Author = 2, // the clip metadata's author
    Device = 3, // the recording device's model name
};

} // namespace Trellick::Model::Service
