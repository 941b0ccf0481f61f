#pragma once

#include "appfw/logging/LoggerHelper.h"

// The downloader's log lines name it as their source, "FileDownloader(line)",
// whichever of its files writes them.
#define FILEDOWNLOADER_LOG_INFO(helper, ...) (helper).At("FileDownloader", __LINE__).Info(__VA_ARGS__)
#define FILEDOWNLOADER_LOG_WARN(helper, ...) (helper).At("FileDownloader", __LINE__).Warning(__VA_ARGS__)
#define FILEDOWNLOADER_LOG_ERROR(helper, ...) (helper).At("FileDownloader", __LINE__).Error(__VA_ARGS__)
