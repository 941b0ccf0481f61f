#pragma once

#include "appfw/IUnknown.h"

namespace appfw::net {

inline constexpr GUID IID_IHttpDownloadEventListener = {0x0E4F0B41, 0x22FB, 0x4500, {0x85, 0xE4, 0x7B, 0x89, 0x4B, 0x1F, 0x28, 0xE7}};

// Implemented by the caller of a streamed download; called on the client's worker
// thread. Data and progress come only from an answer with a 2xx status. An answer
// other than 0 stops the transfer (1: stopped by the caller).
struct IHttpDownloadEventListener : public IUnknown
{
    virtual HRESULT OnDataRecieved(const void* data, int size, unsigned long long requestId) = 0;
    virtual HRESULT OnUpdateProgress(long long received, long long total) = 0;
};

} // namespace appfw::net
