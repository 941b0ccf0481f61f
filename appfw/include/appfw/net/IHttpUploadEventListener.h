#pragma once

#include "appfw/IUnknown.h"

namespace appfw::net {

inline constexpr GUID IID_IHttpUploadEventListener = {0x5160077B, 0x48D6, 0x40A4, {0xB3, 0xE8, 0x6A, 0x55, 0x57, 0x79, 0x77, 0x69}};

// Implemented by the caller of an upload; called on the client's worker thread.
// OnDataRequested with a null buffer asks for the total size. An answer other
// than 0 stops the transfer (1: stopped by the caller).
struct IHttpUploadEventListener : public IUnknown
{
    virtual HRESULT OnDataRequested(void* buffer, int size, int* pRead, int* pTotal) = 0;
    virtual HRESULT OnUpdateProgress(long long sent, long long total) = 0;
};

} // namespace appfw::net
