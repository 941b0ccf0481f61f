#pragma once

#include "Trellick/Model/Service/INetworkService.h"
#include "Trellick/Model/Service/IProxyDownloadEventListener.h"
#include "Trellick/Model/Service/ProxyDownloadSettings.h"

namespace Trellick::Model::Service {

inline constexpr GUID CLSID_ProxyDownloadManager = {
    0xEEAA1DA5, 0x9BC0, 0x40EF, {0x8B, 0xB8, 0x8E, 0x4D, 0x90, 0x3D, 0x07, 0xEF}};
inline constexpr GUID IID_IProxyDownloadManager = {
    0x783102A1, 0x8C21, 0x4572, {0xAA, 0x6B, 0x39, 0x68, 0x5E, 0xF9, 0xA3, 0xC1}};

// Downloads requested shots of the cloud service clip by clip into the
// download folder, keeps the local shot list in step with the service and
// resumes unfinished shots when it starts again.
struct IProxyDownloadManager : public INetworkService
{
    // S_OK; MODEL_E_INVALID_STATE unless stopped; MODEL_E_NETWORK_SETTINGS for an
    // empty url; MODEL_E_SETTINGS for an empty download directory, a naming rule
    // of 0 or a download directory that cannot be created.
    virtual HRESULT SetDownloadSettings(const ProxyDownloadSettings& settings) = 0;
    // S_OK (null: no events); MODEL_E_INVALID_STATE unless stopped.
    virtual HRESULT SetDownloadEventListener(IProxyDownloadEventListener* pListener) = 0;
    // Requests a shot by its number. resume false downloads everything again;
    // priority puts its clips ahead of the others. S_OK when queued (or waiting
    // for the shot to appear on the service); S_FALSE when resume is true and the
    // shot is already requested, downloading, downloaded or in error;
    // MODEL_E_INVALID_STATE unless running; else the repository's code.
    virtual HRESULT DownloadShot(int shotNumber, bool resume, bool priority) = 0;
    // Suspends a shot's download, in any status. MODEL_E_NOT_FOUND for an unknown shot.
    virtual HRESULT SuspendShotDownload(int shotNumber) = 0;
    // Always S_OK; waiting tells whether a request for the shot waits for the
    // shot to appear on the service.
    virtual HRESULT GetIsShotDLWait(int shotNumber, bool& waiting) = 0;
};

} // namespace Trellick::Model::Service
