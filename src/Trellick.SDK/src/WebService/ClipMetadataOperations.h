#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// The metadata document of a clip: reading it, under a stop that the caller
// gives (callerStopped, may be empty), and writing it.
// Owned by the web service, which forwards these operations of its interfaces.
class ClipMetadataOperations
{
public:
    explicit ClipMetadataOperations(ServiceConnection& connection) : m_connection(connection) {}

    HRESULT GetClipMetadata(int clipId, const RequestStop::Stopped& callerStopped, IClipMetadata** ppMetadata);
    HRESULT SetClipMetadata(int clipId, IClipMetadata* pMetadata);
    HRESULT CreateClipMetadata(IClipMetadata** ppMetadata);

private:
    ServiceConnection& m_connection;
};

} // namespace Trellick::SDK
