#pragma once

#include "Trellick/Model/Service/IProxyTranscodeEventListener.h"
#include "Trellick/Model/Service/IService.h"
#include "Trellick/Model/Service/ProxyTranscodeSettings.h"
#include "Trellick/Model/Service/TransType.h"

namespace Trellick::Model::Service {

inline constexpr GUID CLSID_ProxyTranscodeManager = {0x2E003D58, 0x0D60, 0x45D7, {0x97, 0x73, 0x5E, 0x28, 0x8A, 0x70, 0x30, 0x16}};
inline constexpr GUID IID_IProxyTranscodeManager = {0xABDFBECD, 0xD23F, 0x41FE, {0xAE, 0x60, 0xB4, 0x33, 0x12, 0xB6, 0xC5, 0x36}};

// Converts downloaded shots into HLS, MP4 or MXF with ffmpeg.
struct IProxyTranscodeManager : public IService
{
    // MODEL_E_SETTINGS when a directory is empty or the file-name rule is not 1-3.
    virtual HRESULT SetTranscodeSettings(const ProxyTranscodeSettings& settings) = 0;
    // Only while stopped; the listener is not reference-counted.
    virtual HRESULT SetTranscodeEventListener(IProxyTranscodeEventListener* pListener) = 0;
    // Only while running; queues the shot's transcode into transType.
    virtual HRESULT TranscodeShot(long long shotId, bool force, TransType transType) = 0;
};

} // namespace Trellick::Model::Service
