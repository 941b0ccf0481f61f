#pragma once

#include "Trellick/Model/Service/INetworkService.h"
#include "Trellick/Model/Service/IThumbnailDownloadEventListener.h"
#include "Trellick/Model/Service/ThumbnailDownloadSettings.h"
#include "Trellick/SDK/IShotEntryElement.h"

namespace Trellick::Model::Service {

inline constexpr GUID CLSID_ThumbnailDownloadManager = {
    0x3C2FD816, 0x437D, 0x49A5, {0xA9, 0x63, 0x42, 0xD2, 0x61, 0x85, 0xF2, 0x7C}};
inline constexpr GUID IID_IThumbnailDownloadManager = {
    0x0E6C78EF, 0x5324, 0x4F09, {0x9D, 0x0B, 0x5E, 0x09, 0xF4, 0xB0, 0x10, 0x30}};

// Downloads the thumbnail images of service shots into one directory.
struct IThumbnailDownloadManager : public INetworkService
{
    // E_INVALIDARG for an empty URL or directory; MODEL_E_INVALID_STATE unless stopped.
    virtual HRESULT SetDownloadSettings(const ThumbnailDownloadSettings& settings) = 0;
    // Queues the thumbnail of a shot entry: E_POINTER for null; E_INVALIDARG
    // without a shot number, image URL or file name; else S_OK (also when the
    // shot is already queued). Allowed in every state.
    virtual HRESULT AddDownloadRequest(Trellick::SDK::IShotEntryElement* pEntry) = 0;
    // Queues a thumbnail: E_POINTER for a null text, E_INVALIDARG for an empty
    // one or a file name that is no usable name; else S_OK.
    virtual HRESULT AddDownloadRequest(int shotNumber, const char* url, const char* fileName) = 0;
    // S_OK (null clears it), or MODEL_E_INVALID_STATE unless stopped.
    virtual HRESULT SetDownloadEventListener(IThumbnailDownloadEventListener* pListener) = 0;
};

} // namespace Trellick::Model::Service
