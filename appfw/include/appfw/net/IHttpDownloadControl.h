#pragma once

#include "appfw/IUnknown.h"
#include "appfw/net/HttpHeader.h"

namespace appfw::net {

inline constexpr GUID IID_IHttpDownloadControl = {0xF03F1F25, 0x2160, 0x4C3F, {0xAE, 0x8A, 0x61, 0x5B, 0x27, 0x77, 0x54, 0xA5}};

// Optional interface of a download listener, found through QueryInterface. It
// lets the listener judge an answer by its head before any of its body arrives,
// hold the body back while it cannot take more (the client then stops reading
// the connection, which holds the server back), and end the transfer at once.
struct IHttpDownloadControl : public IUnknown
{
    // Worker thread, once per answer with a status, before its first data: the
    // status and the answer's headers (valid during the call only). An answer
    // other than 0 stops the transfer as an answer of OnDataRecieved would.
    virtual HRESULT OnResponseStarted(int statusCode, const HttpHeader* pHeaders, int count) = 0;
    // Worker thread: S_OK to receive the data waiting now, S_FALSE to leave it
    // in the client's buffer and be asked again shortly. While data is held
    // back, the caller's inactivity limit does not run.
    virtual HRESULT IsReadyForData() = 0;
    // Caller's thread, while it waits for the download: S_OK ends the transfer
    // at once as a stop answer (1) would; S_FALSE lets it go on.
    virtual HRESULT IsStopRequested() = 0;
};

} // namespace appfw::net
