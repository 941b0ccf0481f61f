/*
 * Answers camera device and metadata operations of WebService with E_NOTIMPL and does nothing
 * else. No request is sent and no argument is read, so null pointers are accepted here. Output
 * pointers and the error info keep whatever the caller put in them, which is why a caller has to
 * test the HRESULT before it looks at either. The bodies share no state and may be called in any
 * order.
 */
#include "WebService.h"

// Operations that are not built yet. Each group moves to a file of its own
// when it is implemented.

namespace Trellick::SDK {

// Camera devices.

HRESULT WebService::GetDeviceList(const char*, int, const char*, const char*, int, const char*, const char*,
                                  const char*, const char*, IDataElementList**, appfw::IErrorInfo**)
{
    // No error info is created, so a caller that shows its text must cope with none being there.
    return E_NOTIMPL;
}

HRESULT WebService::GetDeviceInformation(const char*, const char*, const char*, IEquipmentDetailElement**,
                                         appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::DownloadCameraProfile(const char*, const char*, const char*, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::CreateNewDevice(const DeviceRegistInfo&, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::DeleteDevice(const char*, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::DownloadCameraThumbnail(const char*, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::SendCameraControlCommand(const char*, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::GetUserDeviceList(const char*, const char*, int, IDataElementList**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

// Metadata entries.

HRESULT WebService::GetMetadataList(int, IDataElementList**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::GetMetadata(int, IMetadataEntryElement**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::RegisterMetadata(IMetadataEntryElement*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::DeleteMetadata(int, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::GetAssignedMetadataList(const char*, const char*, int, IDataElementList**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::SendMetadata(const char*, const char*, const char*, const char*, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

// Takes no error info parameter, unlike the other operations here: the HRESULT is all that a
// caller gets.
HRESULT WebService::CreateMetadataEntry(IMetadataEntryElement**)
{
    return E_NOTIMPL;
}

} // namespace Trellick::SDK
