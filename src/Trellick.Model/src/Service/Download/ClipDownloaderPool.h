#pragma once

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Service/Download/ClipDownloadRequest.h"
#include "Service/Download/ProxyClipDownloader.h"

namespace Trellick::Model::Service {

// The clip downloaders of one run of the service thread; service thread only.
struct ClipDownloaderPool
{
    std::vector<std::unique_ptr<ProxyClipDownloader>> owned;
    std::deque<ProxyClipDownloader*> idle;
    std::list<ProxyClipDownloader*> busy;
    // The request that each busy downloader was started with.
    std::map<ProxyClipDownloader*, ClipDownloadRequest> running;
};

} // namespace Trellick::Model::Service
