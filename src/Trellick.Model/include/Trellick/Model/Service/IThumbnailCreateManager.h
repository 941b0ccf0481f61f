#pragma once

#include <string>

#include "Trellick/Model/Service/INetworkService.h"
#include "Trellick/Model/Service/IThumbnailCreateEventListener.h"
#include "Trellick/Model/Service/ThumbnailCreateSettings.h"

namespace Trellick::Model::Service {

inline constexpr GUID CLSID_ThumbnailCreateManager = {
    0x4F43A485, 0xE99F, 0x44D9, {0xB0, 0x4E, 0xAC, 0x86, 0x48, 0xB0, 0x42, 0xC6}};
inline constexpr GUID IID_IThumbnailCreateManager = {
    0xC897F586, 0x6086, 0x4820, {0xA5, 0x42, 0xDC, 0x98, 0xF4, 0x4F, 0xB5, 0x77}};

// Cuts one small still picture from a video file with ffmpeg, in the background.
struct IThumbnailCreateManager : public INetworkService
{
    // MODEL_E_SETTINGS when the directory or the ffmpeg path is empty; accepted in every status.
    virtual HRESULT SetCreateSettings(const ThumbnailCreateSettings& settings) = 0;
    // Queues a request unless outputPath already names a file or a request
    // with the same fileId is waiting; always S_OK.
    virtual HRESULT AddCreateRequest(long long fileId, std::string inputPath, std::string outputPath) = 0;
    // MODEL_E_INVALID_STATE unless stopped.
    virtual HRESULT SetCreateRequestEventListener(IThumbnailCreateEventListener* pListener) = 0;
    // MODEL_E_INVALID_STATE unless running; E_POINTER for a null path; else as AddCreateRequest.
    virtual HRESULT CreateThumbnail(long long fileId, const char* inputPath, const char* outputPath) = 0;
};

} // namespace Trellick::Model::Service
