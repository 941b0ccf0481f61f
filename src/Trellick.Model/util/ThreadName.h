#pragma once

#include <string>

namespace Trellick::Model::Service {

// Names the calling thread for the system's tools (top, perf, /proc): the
// system keeps 15 characters, so a longer name is cut short before its
// number ("ProxyClipDownloader(12)" -> "ClipDownloa(12)").
class ThreadName
{
public:
    static void SetCurrent(const std::string& name);
    // The name as the system keeps it: a leading "Proxy" dropped, then cut to
    // 15 characters keeping a trailing "(n)".
    static std::string Shorten(const std::string& name);
};

} // namespace Trellick::Model::Service
