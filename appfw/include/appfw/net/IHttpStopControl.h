#pragma once

#include "appfw/IUnknown.h"

namespace appfw::net {

inline constexpr GUID IID_IHttpStopControl = {0x160F1364, 0x0C39, 0x4CF9, {0x8A, 0x05, 0xAD, 0xCC, 0x85, 0x0E, 0x69, 0x10}};

// The caller's stop of a plain request (IHttpStoppableClient): asked on the
// caller's thread every few milliseconds while it waits for the answer.
struct IHttpStopControl : public IUnknown
{
    // S_OK ends the request at once; S_FALSE lets it go on.
    virtual HRESULT IsStopRequested() = 0;
};

} // namespace appfw::net
