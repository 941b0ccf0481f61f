#pragma once

#include "Trellick/Model/Service/INetworkService.h"
#include "Trellick/Model/Service/IProxyUploadEventListener.h"
#include "Trellick/Model/Service/ProxyUploadSettings.h"

namespace Trellick::Model::Service {

inline constexpr GUID CLSID_ProxyUploadManager = {
    0x44549D7E, 0x3248, 0x4B09, {0xB0, 0x2D, 0x6F, 0x89, 0xF4, 0x9B, 0x27, 0x16}};
inline constexpr GUID IID_IProxyUploadManager = {
    0xF2B3261D, 0x90E0, 0x43FD, {0xA9, 0xA8, 0x8F, 0xD2, 0xA8, 0x75, 0x71, 0xA9}};

// Uploads local proxy files to the cloud service, several at a time.
struct IProxyUploadManager : public INetworkService
{
    // E_INVALIDARG for an empty url; accepted in every status.
    virtual HRESULT SetUploadSettings(const ProxyUploadSettings& settings) = 0;
    // MODEL_E_INVALID_STATE unless stopped.
    virtual HRESULT SetUploadEventListener(IProxyUploadEventListener* pListener) = 0;
    // Adds a file; a negative fileId has the service hand out the next id.
    // E_POINTER / E_INVALIDARG for a null / empty path; E_INVALIDARG while
    // running when a request of that id is still waiting. The file's id goes
    // to pOutFileId when given.
    virtual HRESULT AddUploadFile(long long fileId, const char* filePath, long long* pOutFileId) = 0;
    // Queues a cancel of the upload fileId; MODEL_E_INVALID_STATE unless running.
    virtual HRESULT CancelUploadFile(long long fileId) = 0;
};

} // namespace Trellick::Model::Service
