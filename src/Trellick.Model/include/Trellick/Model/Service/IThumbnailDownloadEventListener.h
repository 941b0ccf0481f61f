#pragma once

namespace Trellick::Model::Service {

// Told by the thumbnail download manager, on its service thread, about every
// thumbnail that arrived whole. The path is valid only during the call.
class IThumbnailDownloadEventListener
{
public:
    virtual void OnThumbnailDownloadCompleted(int shotNumber, const char* filePath) = 0;
};

} // namespace Trellick::Model::Service
