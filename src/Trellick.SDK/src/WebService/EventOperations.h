#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// The service's events: listing and registration.
// Owned by the web service, which forwards these operations of its interface.
class EventOperations
{
public:
    explicit EventOperations(ServiceConnection& connection) : m_connection(connection) {}

    HRESULT GetEventList(const char* media, SortItem item, SortOrder order, IDataElementList** ppList,
                         appfw::IErrorInfo** ppError);
    HRESULT SetEvent(IEventEntryElement* pEntry, appfw::IErrorInfo** ppError);
    HRESULT CreateEventEntry(IEventEntryElement** ppEntry);

private:
    ServiceConnection& m_connection;
};

} // namespace Trellick::SDK
