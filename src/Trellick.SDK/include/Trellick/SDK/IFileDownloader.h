#pragma once

#include "Trellick/SDK/FileDownloadProgress.h"
#include "Trellick/SDK/FileDownloadStatus.h"
#include "Trellick/SDK/ILogCtrl.h"
#include "appfw/IErrorInfo.h"
#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IFileDownloader = {0xC92F3F6B, 0x41E9, 0x43C8, {0x88, 0xEC, 0xCF, 0x25, 0xEE, 0xED, 0x55, 0x07}};

// A ranged request was refused with 416: the file on disk already reaches (or
// passes) the end of the remote file. The download ends instead of retrying.
constexpr HRESULT FILEDOWNLOAD_E_RANGE_NOT_SATISFIABLE = MAKE_AFW_NETWORK_E_HRESULT(0x25);

// Fetches one file from the service into a local file. The caller starts a
// download, polls status and progress until the status leaves the running
// values (2, 3, 4) and then asks for the error object.
struct IFileDownloader : public IUnknown, public ILogCtrl
{
    virtual FileDownloadStatus GetDownloadStatus() = 0;
    virtual FileDownloadProgress GetDownloadProgress() = 0;
    virtual HRESULT GetDownloadError(appfw::IErrorInfo** ppIError) = 0;
    // Resumable download: retried until the whole file has arrived or StopDownload.
    virtual HRESULT StartDownload(const char* url, bool absoluteUrl, const char* filePath, bool ignoreTraffic,
                                  long long startPos, int timeoutMs) = 0;
    // One GET, optionally for the part of the resource named by range ("bytes=0-1023").
    virtual HRESULT StartRangeDownload(const char* url, bool absoluteUrl, const char* filePath, const char* range,
                                       bool ignoreTraffic) = 0;
    // One POST whose body carries password (no body when it is null).
    virtual HRESULT StartDownloadByPost(const char* url, bool absoluteUrl, const char* filePath,
                                        const char* password) = 0;
    virtual HRESULT StopDownload() = 0;
    HRESULT SetLogManager(appfw::logging::ILogManager* pILogManager) override = 0;
    // Suspends while free memory is below upperMB, resumes above lowerMB.
    virtual HRESULT SetQueueLimitMBSize(int upperMB, int lowerMB) = 0;
    // Suspends while the reported application memory exceeds upperMB, resumes below lowerMB.
    virtual HRESULT SetAppMemoryLimitMBSize(int upperMB, int lowerMB) = 0;
    virtual HRESULT SetUsedAppMemoryMBSize(int usedMB) = 0;
};

} // namespace Trellick::SDK
