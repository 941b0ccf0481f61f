#include "Service/Download/ProxyDownloadManager.h"

#include "ModelUtil.h"
#include "Path.h"
#include "util/String.h"

// The names of the levels of a shot's folder below the download directory.

namespace Trellick::Model::Service {

using Trellick::Model::Repository::IProxyMetadata;
using Trellick::Model::Repository::IProxyShotData;

namespace {

// A metadata text as one folder name; "unknown" when the shot has no such
// text or nothing of it is usable as a name.
std::string NameOrUnknown(const char* text)
{
    const std::string name = util::Path::toFolderName(text != nullptr ? text : "");
    return name.empty() ? std::string("unknown") : name;
}

} // namespace

std::string ProxyDownloadManager::GetSaveDirectoryName(IProxyShotData* pShot, IProxyMetadata* pMetadata,
                                                       SaveDirectoryType type)
{
    switch (type)
    {
    case SaveDirectoryType::Date:
    {
        DateTimeOffset date{};
        if (pMetadata == nullptr || !ModelUtil::ParseDateTimeOffset(pMetadata->CreateDate(), date))
            date = pShot->CreateDateAndTime();
        char text[64];
        util::String::format(text, sizeof(text), "%04d%02d%02d", date.year, date.month, date.day);
        return util::Path::toFolderName(text);
    }
    case SaveDirectoryType::Author:
        return NameOrUnknown(pMetadata != nullptr ? pMetadata->Author() : nullptr);
    case SaveDirectoryType::Device:
        return NameOrUnknown(pMetadata != nullptr ? pMetadata->DeviceModelName() : nullptr);
    default:
        return std::string();
    }
}

} // namespace Trellick::Model::Service
