#pragma once

#include "Trellick/SDK/IKeyValueCollection.h"
#include "appfw/IErrorInfo.h"
#include "appfw/IUnknown.h"
#include "appfw/net/IHttpStopControl.h"

namespace Trellick::SDK {

struct IDataElementList;
struct IClipFilesElement;
struct IClipMetadata;

inline constexpr GUID IID_IStoppableRequests = {0xEE466EB2, 0xD4A6, 0x4734, {0x91, 0xDA, 0x8E, 0xEF, 0x9C, 0x30, 0xDA, 0x81}};

// Optional interface of the web service, found through QueryInterface: the
// operations of IWebService of the same kind, each under a stop that its
// caller gives, so that one caller's stop ends its own requests at once,
// whatever the service does, and leaves those of the web service's other
// callers alone (a cancel, IRequestCanceller, ends them all). The shot feed
// takes its caller's stop through its visitor (IShotFeedReader).
//
// Each operation is the IWebService operation its comment names, with pStop
// added (borrowed for the call; null: no stop). pStop is asked before each
// request is sent and, while a request waits for its answer, every few
// milliseconds on the caller's thread. Once it answers S_OK the operation
// ends at once, failed with AFW_NETWORK_E_OPERATION_CANCELED (0xA0050005),
// and hands over nothing of what it read: a list cut short is no list.
struct IStoppableRequests : public IUnknown
{
    // IWebService::GetClipList.
    virtual HRESULT ReadClipList(IKeyValueCollection* pQuery, int shotId, appfw::net::IHttpStopControl* pStop,
                                 IDataElementList** ppList, appfw::IErrorInfo** ppError) = 0;
    // IWebService::GetClipFiles.
    virtual HRESULT ReadClipFiles(IKeyValueCollection* pQuery, int clipId, appfw::net::IHttpStopControl* pStop,
                                  IClipFilesElement** ppFiles, appfw::IErrorInfo** ppError) = 0;
    // IWebService::GetClipMetadata.
    virtual HRESULT ReadClipMetadata(int clipId, appfw::net::IHttpStopControl* pStop, IClipMetadata** ppMetadata) = 0;
    // IWebService::SendTrafficReport.
    virtual HRESULT ReportTraffic(long long size, const char* type, const char* resourceName,
                                  appfw::net::IHttpStopControl* pStop, appfw::IErrorInfo** ppError) = 0;
};

} // namespace Trellick::SDK
