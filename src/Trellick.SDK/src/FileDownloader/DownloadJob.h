#pragma once

#include <string>

namespace Trellick::SDK {

// What a start of a file download hands to its threads: copies of the
// caller's arguments.
struct DownloadJob
{
    std::string url;
    bool absoluteUrl = false;
    std::string filePath;
    bool ignoreTraffic = false;
    long long startPos = 0;
    int timeoutMs = 0;
    std::string range;
    bool post = false;
    bool hasPassword = false;
    std::string password;
};

} // namespace Trellick::SDK
