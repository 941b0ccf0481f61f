#pragma once

namespace Trellick::Model::Service {

// Implemented by the client of the thumbnail creation service; called on the
// service thread.
class IThumbnailCreateEventListener
{
public:
    // The picture of the request fileId exists.
    virtual void OnThumbnailCreateCompleted(long long fileId) = 0;

protected:
    ~IThumbnailCreateEventListener() = default;
};

} // namespace Trellick::Model::Service
