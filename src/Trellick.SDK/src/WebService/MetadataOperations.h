#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// The company's metadata entries: listing, reading, registration, removal,
// the ones assigned to a member, and sending one to a camcorder.
// Owned by the web service, which forwards these operations of its interface.
class MetadataOperations
{
public:
    explicit MetadataOperations(ServiceConnection& connection) : m_connection(connection) {}

    HRESULT GetMetadataList(int page, IDataElementList** ppList, appfw::IErrorInfo** ppError);
    HRESULT GetMetadata(int metadataId, IMetadataEntryElement** ppEntry, appfw::IErrorInfo** ppError);
    HRESULT RegisterMetadata(IMetadataEntryElement* pEntry, appfw::IErrorInfo** ppError);
    HRESULT DeleteMetadata(int metadataId, appfw::IErrorInfo** ppError);
    HRESULT GetAssignedMetadataList(const char* company, const char* user, int page, IDataElementList** ppList,
                                    appfw::IErrorInfo** ppError);
    HRESULT SendMetadata(const char* company, const char* serial, const char* title, const char* id,
                         const char* source, appfw::IErrorInfo** ppError);
    HRESULT CreateMetadataEntry(IMetadataEntryElement** ppEntry);

private:
    ServiceConnection& m_connection;
};

} // namespace Trellick::SDK
