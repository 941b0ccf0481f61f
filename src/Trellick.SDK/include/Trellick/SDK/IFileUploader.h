#pragma once

#include "Trellick/SDK/FileUploadProgress.h"
#include "Trellick/SDK/FileUploadStatus.h"
#include "appfw/IErrorInfo.h"
#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IFileUploader = {0x62C57ACD, 0x5B1F, 0x4A41, {0x9D, 0x25, 0x89, 0xCC, 0x71, 0xD8, 0x41, 0x3F}};

// Sends one local file to the service as a multipart POST on a thread of its
// own; the caller polls status and progress.
struct IFileUploader : public IUnknown
{
    virtual FileUploadStatus GetUploadStatus() = 0;
    virtual FileUploadProgress GetUploadProgress() = 0;
    virtual HRESULT GetUploadError(appfw::IErrorInfo** ppIError) = 0;
    virtual HRESULT StartUpload(const char* url, bool absoluteUrl, const char* filePath) = 0;
    virtual HRESULT StopUpload() = 0;
};

} // namespace Trellick::SDK
