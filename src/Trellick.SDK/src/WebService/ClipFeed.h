#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// The clip feed of a shot and the file feed of a clip, page by page.
// Owned by the web service, which forwards these operations of its interface.
class ClipFeed
{
public:
    explicit ClipFeed(ServiceConnection& connection) : m_connection(connection), m_log(connection.Log()) {}

    HRESULT GetClipList(IKeyValueCollection* pQuery, int shotId, IDataElementList** ppList,
                        appfw::IErrorInfo** ppError);
    HRESULT GetClipFiles(IKeyValueCollection* pQuery, int clipId, IClipFilesElement** ppFiles,
                         appfw::IErrorInfo** ppError);

private:
    ServiceConnection& m_connection;
    appfw::logging::LoggerHelper& m_log;
};

} // namespace Trellick::SDK
