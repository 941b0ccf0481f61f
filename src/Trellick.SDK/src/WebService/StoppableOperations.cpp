/*
 * Forwards reads and traffic reports that a caller can stop individually to the parts of the web
 * service that carry them out. Where the caller passes a stop control, RequestStop::Of turns it
 * into the predicate those parts expect. Nothing is kept between calls.
 */
#include "WebService/StoppableOperations.h"

#include "WebService/RequestStop.h"

namespace Trellick::SDK {

HRESULT StoppableOperations::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // The casts pick the matching base: with several interface bases each has its own address
    // inside the object, and the caller gets only an untyped pointer. A newly added interface
    // needs its own branch here to be found.
    if (iid == IID_IShotFeedReader)
        return GetInterface(static_cast<IShotFeedReader*>(this), ppOut);
    if (iid == IID_IStoppableRequests)
        return GetInterface(static_cast<IStoppableRequests*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT StoppableOperations::ReadShotList(int firstPage, int maxPages, const char* globalShotId,
                                          const DateTimeOffset* pFrom, const DateTimeOffset* pTo, const char* user,
                                          const char* media, SortItem item, SortOrder order,
                                          IShotEntryVisitor* pVisitor, bool* pHasNext, int* pTotalResults,
                                          appfw::IErrorInfo** ppError)
{
    // There is no stop control to convert here, because the visitor is asked for the stop itself.
    return m_shotFeed.ReadShotList(firstPage, maxPages, globalShotId, pFrom, pTo, user, media, item, order, pVisitor,
                                   pHasNext, pTotalResults, ppError);
}

HRESULT StoppableOperations::ReadClipList(IKeyValueCollection* pQuery, int shotId,
                                          appfw::net::IHttpStopControl* pStop, IDataElementList** ppList,
                                          appfw::IErrorInfo** ppError)
{
    // A null pStop gives an empty predicate, so the request then ends early only through a cancel
    // of all the web service's requests.
    return m_clipFeed.GetClipList(pQuery, shotId, RequestStop::Of(pStop), ppList, ppError);
}

HRESULT StoppableOperations::ReadClipFiles(IKeyValueCollection* pQuery, int clipId,
                                           appfw::net::IHttpStopControl* pStop, IClipFilesElement** ppFiles,
                                           appfw::IErrorInfo** ppError)
{
    return m_clipFeed.GetClipFiles(pQuery, clipId, RequestStop::Of(pStop), ppFiles, ppError);
}

HRESULT StoppableOperations::ReadClipMetadata(int clipId, appfw::net::IHttpStopControl* pStop,
                                              IClipMetadata** ppMetadata)
{
    return m_clipMetadata.GetClipMetadata(clipId, RequestStop::Of(pStop), ppMetadata);
}

HRESULT StoppableOperations::ReportTraffic(long long size, const char* type, const char* resourceName,
                                           appfw::net::IHttpStopControl* pStop, appfw::IErrorInfo** ppError)
{
    // The same SendTrafficReport runs whether or not a stop is given, so the cap on the size and
    // the form encoding apply here too.
    return m_session.SendTrafficReport(size, type, resourceName, RequestStop::Of(pStop), ppError);
}

} // namespace Trellick::SDK
