/*
 * Declares the class that carries the device and camera operations of the service. It works
 * through two objects handed in at construction, the connection to the service and the file
 * transfers, and keeps no other state of its own. The declared operations share one convention:
 * the outcome is the returned HRESULT, results go out through pointer parameters, and ppError
 * comes last for the details of a failure.
 */
#pragma once

#include "WebService/ServiceConnection.h"
#include "WebService/FileTransfers.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// The company's camcorders, a member's camera profile and camcorders, and the
// camera clients' stream pictures and commands.
// Owned by the web service, which forwards these operations of its interface.
class DeviceOperations
{
public:
    DeviceOperations(ServiceConnection& connection, FileTransfers& transfers)
        : m_connection(connection), m_transfers(transfers)
    {
    }

    HRESULT GetDeviceList(const char* company, int page, const char* detail, const char* order, int itemsPerPage,
                          const char* freezeCheck, const char* type, const char* status, const char* networkId,
                          IDataElementList** ppList, appfw::IErrorInfo** ppError);
    HRESULT GetDeviceInformation(const char* company, const char* serial, const char* noBody,
                                 IEquipmentDetailElement** ppDetail, appfw::IErrorInfo** ppError);
    HRESULT DownloadCameraProfile(const char* company, const char* user, const char* password, const char* localPath,
                                  appfw::IErrorInfo** ppError);
    HRESULT CreateNewDevice(const DeviceRegistInfo& device, const char* language, appfw::IErrorInfo** ppError);
    HRESULT DeleteDevice(const char* company, const char* serial, appfw::IErrorInfo** ppError);
    HRESULT DownloadCameraThumbnail(const char* name, const char* localPath, appfw::IErrorInfo** ppError);
    HRESULT SendCameraControlCommand(const char* target, const char* command, appfw::IErrorInfo** ppError);
    HRESULT GetUserDeviceList(const char* company, const char* user, int page, IDataElementList** ppList,
                              appfw::IErrorInfo** ppError);

private:
    // Held by reference, not owned: the connection and the transfers must both outlive this
    // object. The references also rule out assignment, and a copy would work on the same two
    // objects.
    ServiceConnection& m_connection;
    FileTransfers& m_transfers;
};

} // namespace Trellick::SDK
