#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// The metadata document of a clip: reading and writing it.
// Owned by the web service, which forwards these operations of its interface.
class ClipMetadataOperations
{
public:
    explicit ClipMetadataOperations(ServiceConnection& connection) : m_connection(connection) {}

    HRESULT GetClipMetadata(int clipId, IClipMetadata** ppMetadata);
    HRESULT SetClipMetadata(int clipId, IClipMetadata* pMetadata);
    HRESULT CreateClipMetadata(IClipMetadata** ppMetadata);

private:
    ServiceConnection& m_connection;
};

} // namespace Trellick::SDK
