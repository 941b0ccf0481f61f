#pragma once

#include "Trellick/Model/Service/IProxyCombineEventListener.h"
#include "Trellick/Model/Service/IService.h"
#include "Trellick/Model/Service/ProxyCombineSettings.h"

namespace Trellick::Model::Service {

inline constexpr GUID CLSID_ProxyCombineManager = {
    0x13BC5CED, 0x578A, 0x4F81, {0xB9, 0x2E, 0x3C, 0x42, 0x53, 0x56, 0x9F, 0xAB}};
inline constexpr GUID IID_IProxyCombineManager = {
    0x64C7FD81, 0xEA1B, 0x4369, {0xB5, 0xCC, 0x3D, 0xAD, 0xEC, 0x38, 0x3C, 0x76}};

// Joins the clip files of downloaded shots into one file each with ffmpeg.
struct IProxyCombineManager : public IService
{
    // MODEL_E_SETTINGS for empty directories or a naming rule outside 1..3;
    // accepted in every status, taken by the combines that start later.
    virtual HRESULT SetCombineSettings(const ProxyCombineSettings& settings) = 0;
    // MODEL_E_INVALID_STATE unless stopped; null sends no events.
    virtual HRESULT SetCombineEventListener(IProxyCombineEventListener* pListener) = 0;
    // Queues the shot (by its ShotID) at the front; MODEL_E_INVALID_STATE unless
    // running, MODEL_E_NOT_FOUND when it has no downloaded-shot row.
    virtual HRESULT CombineShot(long long shotId, bool force, bool manual) = 0;
};

} // namespace Trellick::Model::Service
