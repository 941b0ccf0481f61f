#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// The clip feed of a shot and the file feed of a clip, page by page; a stop
// that the caller gives (callerStopped, may be empty) ends them as a cancel does.
// Owned by the web service, which forwards these operations of its interfaces.
class ClipFeed
{
public:
    explicit ClipFeed(ServiceConnection& connection) : m_connection(connection), m_log(connection.Log()) {}

    HRESULT GetClipList(IKeyValueCollection* pQuery, int shotId, const RequestStop::Stopped& callerStopped,
                        IDataElementList** ppList, appfw::IErrorInfo** ppError);
    HRESULT GetClipFiles(IKeyValueCollection* pQuery, int clipId, const RequestStop::Stopped& callerStopped,
                         IClipFilesElement** ppFiles, appfw::IErrorInfo** ppError);

private:
    ServiceConnection& m_connection;
    appfw::logging::LoggerHelper& m_log;
};

} // namespace Trellick::SDK
