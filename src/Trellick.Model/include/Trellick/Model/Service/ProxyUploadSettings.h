#pragma once

#include <string>

namespace Trellick::Model::Service {

// Settings of the proxy upload service.
struct ProxyUploadSettings
{
    std::string url;         // base URL of the cloud service; must not be empty
    int parallelUploads = 0; // number of workers; below 1 counts as 1
};

} // namespace Trellick::Model::Service
