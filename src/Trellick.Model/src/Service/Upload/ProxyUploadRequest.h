#pragma once

#include <string>

namespace Trellick::Model::Service {

// One waiting request of the proxy upload service: an upload of filePath, or,
// with an empty path, a cancel of the upload fileId. Requests with the same
// fileId are the same request.
struct ProxyUploadRequest
{
    long long fileId = -1;
    std::string filePath;

    bool operator==(const ProxyUploadRequest& other) const { return fileId == other.fileId; }
};

} // namespace Trellick::Model::Service
