#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IDownloadData = {0x61325894, 0x812D, 0x445B, {0x96, 0x1C, 0x37, 0x63, 0xAE, 0x44, 0x76, 0x64}};

// A record of the downloader repository; it has no properties.
struct IDownloadData : public IRepositoryData
{
};

} // namespace Trellick::Model::Repository
