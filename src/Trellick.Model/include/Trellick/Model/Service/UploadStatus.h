#pragma once

namespace Trellick::Model::Service {

// The state of one file of the proxy upload service.
enum class UploadStatus : int
{
    Requested = 1,
    Uploading = 2,
    Uploaded = 3,
    Canceled = 4,
    Error = 5,
};

} // namespace Trellick::Model::Service
