#pragma once

#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IRequestCanceller = {0xB8BC703D, 0xDA66, 0x4E15, {0x80, 0x9A, 0xA6, 0x57, 0xC4, 0xF4, 0xC8, 0xFF}};

// Optional interface of the web service, found through QueryInterface: the
// requests to the service that are under way end when their callers close,
// whatever the service does, as the clip transfers end on a stop.
struct IRequestCanceller : public IUnknown
{
    // Every operation of the web service that waits now for the service's
    // answer ends within a moment, failed with AFW_NETWORK_E_OPERATION_CANCELED
    // (0xA0050005), also one that waits for a feed page that another reader
    // is fetching; operations begun after the call go out as usual. The file
    // transfers (the downloaders and uploaders, and the operations that run
    // one: DownloadFile, UploadFile, DownloadCameraProfile,
    // DownloadCameraThumbnail) end by their own stops instead. Any thread may
    // call it.
    virtual HRESULT CancelRequests() = 0;
};

} // namespace Trellick::SDK
