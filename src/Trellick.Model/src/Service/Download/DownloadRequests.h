#pragma once

#include <functional>
#include <string>
#include <utility>

#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IStoppableRequests.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/net/IHttpStopControl.h"
#include "comptr.h"

namespace Trellick::Model::Service {

// The requests of the downloads to the service besides the shot list's pages
// and the files, each ended at once by its caller's stop whatever the service
// does, while the web service's other callers (the status list, the update
// monitor) go on: a shot's clip list, a clip's file list and metadata, the
// traffic report and a shot looked up by its global shot id. A web service
// that takes no caller's stop (IStoppableRequests, IShotFeedReader) sends them
// as its plain operations, which end within their own limits. It lives on
// its caller's stack for a few calls, on the caller's thread, which asks the
// stop: its reference count does nothing.
class DownloadRequests final : public appfw::net::IHttpStopControl
{
public:
    // pWebService is not null; stopped tells whether the caller's stop has come.
    DownloadRequests(Trellick::SDK::IWebService* pWebService, std::function<bool()> stopped);

    HRESULT GetClipList(int shotNumber, Trellick::SDK::IDataElementList** ppList, appfw::IErrorInfo** ppError);
    HRESULT GetClipFiles(int clipNumber, Trellick::SDK::IClipFilesElement** ppFiles, appfw::IErrorInfo** ppError);
    HRESULT GetClipMetadata(int clipNumber, Trellick::SDK::IClipMetadata** ppMetadata);
    HRESULT SendTrafficReport(long long size, const char* type, const char* resourceName,
                              appfw::IErrorInfo** ppError);
    // The first shot that the service lists for the global shot id: S_OK with
    // it, S_FALSE without one (none listed, or the stop came first), or the
    // read's failure.
    HRESULT FindShot(const std::string& globalShotId, ComPtr<Trellick::SDK::IShotEntryElement>& entry,
                     appfw::IErrorInfo** ppError);

    // Whether the caller's stop has come.
    bool Stopped() const { return m_stopped(); }

    HRESULT QueryInterface(const GUID& iid, void** ppOut) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT IsStopRequested() override { return m_stopped() ? S_OK : S_FALSE; }

private:
    Trellick::SDK::IWebService* m_pWebService;
    ComPtr<Trellick::SDK::IStoppableRequests> m_pStoppable;
    std::function<bool()> m_stopped;
};

} // namespace Trellick::Model::Service
