#pragma once

#include "WebService/ClipFeed.h"
#include "WebService/ClipMetadataOperations.h"
#include "WebService/SessionOperations.h"
#include "WebService/ShotFeed.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "Trellick/SDK/IStoppableRequests.h"
#include "appfw/Unknown.h"

namespace Trellick::SDK {

// The web service's reads that their caller stops on its own (the download
// manager's, whose stop leaves the other users' requests going) and the shot
// feed read entry by entry: an inner part of the web service, which answers
// for it (its QueryInterface, its references are the web service's).
class StoppableOperations : public Unknown, public IShotFeedReader, public IStoppableRequests
{
public:
    StoppableOperations(IUnknown* pOuter, ShotFeed& shotFeed, ClipFeed& clipFeed,
                        ClipMetadataOperations& clipMetadata, SessionOperations& session)
        : Unknown("StoppableOperations", pOuter), m_shotFeed(shotFeed), m_clipFeed(clipFeed),
          m_clipMetadata(clipMetadata), m_session(session)
    {
    }

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // IShotFeedReader
    HRESULT ReadShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                         const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                         SortOrder order, IShotEntryVisitor* pVisitor, bool* pHasNext, int* pTotalResults,
                         appfw::IErrorInfo** ppError) override;

    // IStoppableRequests
    HRESULT ReadClipList(IKeyValueCollection* pQuery, int shotId, appfw::net::IHttpStopControl* pStop,
                         IDataElementList** ppList, appfw::IErrorInfo** ppError) override;
    HRESULT ReadClipFiles(IKeyValueCollection* pQuery, int clipId, appfw::net::IHttpStopControl* pStop,
                          IClipFilesElement** ppFiles, appfw::IErrorInfo** ppError) override;
    HRESULT ReadClipMetadata(int clipId, appfw::net::IHttpStopControl* pStop, IClipMetadata** ppMetadata) override;
    HRESULT ReportTraffic(long long size, const char* type, const char* resourceName,
                          appfw::net::IHttpStopControl* pStop, appfw::IErrorInfo** ppError) override;

private:
    ShotFeed& m_shotFeed;
    ClipFeed& m_clipFeed;
    ClipMetadataOperations& m_clipMetadata;
    SessionOperations& m_session;
};

} // namespace Trellick::SDK
