#pragma once

#include "Trellick/SDK/IWebService.h"
#include "appfw/IUnknown.h"

namespace Trellick::Model::Service {

inline constexpr GUID IID_IZephrantWebServiceSetter = {
    0x1D9743B5, 0x34CE, 0x45D8, {0x9E, 0x71, 0x72, 0x5C, 0x48, 0x5B, 0x6A, 0x10}};

// Hands a service the logged-in web service it uses instead of making its own.
struct IZephrantWebServiceSetter : public IUnknown
{
    // Always S_OK; null drops the web service held.
    virtual HRESULT SetZephrantWebService(Trellick::SDK::IWebService* pWebService) = 0;
};

} // namespace Trellick::Model::Service
