/*
 * Copies device records into element trees through the element interfaces. FillEquipmentDetail
 * sets its own texts, then creates a status child and passes it to FillStatus; both FillStatus
 * overloads lead to one template, which creates the parts of the status and fills them from the
 * matching parts of the record. A part whose creation does not answer S_OK is skipped and the
 * copying goes on with the next. The functions return void and do not read what the setters
 * answer.
 */
#include "Device/DeviceTreeFill.h"

#include "comptr.h"

namespace Trellick::SDK::DeviceTreeFill {

namespace {

// Both status interfaces have the same members.
template <class TStatus>
void FillStatusParts(TStatus* pStatus, const ResponseEntity::EquipStatus& record, bool withSummary)
{
    // Set before any part is created, so the time is passed on even when no part can be made.
    pStatus->SetUpdated(record.update);

    // When withSummary is false the summary is not touched at all: none is created, and one that
    // the status already has stays as it is.
    if (withSummary)
    {
        ComPtr<IEquipStatusSummaryElement> pSummary;
        // Only S_OK counts. Any other answer, even a success code such as S_FALSE, means the
        // pointer is not used, so a part is filled only if this call made it; the same test guards
        // the parts below.
        if (pStatus->CreateSummary(&pSummary) == S_OK)
        {
            const ResponseEntity::EquipStatusSummary& summary = record.summary;
            pSummary->SetVersion(summary.version.c_str());
            pSummary->SetAvailableFunctions(summary.availableFunctions.c_str());
            pSummary->SetEnabledFunctions(summary.enabledFunctions.c_str());
            pSummary->SetUser(summary.user.c_str());
            pSummary->SetCustomizedBits(summary.customizedBits.c_str());
        }
    }

    ComPtr<IEquipStatusPropertiesElement> pProperties;
    if (pStatus->CreateProperties(&pProperties) == S_OK)
    {
        const ResponseEntity::EquipStatusProperties& properties = record.properties;
        pProperties->SetActivities(properties.activities.c_str());
        pProperties->SetMediaSerial(properties.mediaSerial.c_str());
        pProperties->SetMediaType(properties.mediaType.c_str());
        pProperties->SetMediaRemain(properties.mediaRemain.c_str());
        pProperties->SetBattery(properties.battery.c_str());
        pProperties->SetAltitude(properties.altitude.c_str());
        pProperties->SetLongitude(properties.longitude.c_str());
        pProperties->SetLatitude(properties.latitude.c_str());
        pProperties->SetGpsSource(properties.gpsSource.c_str());
    }

    // Independent of the properties above: a failure there does not keep this part from being
    // created.
    ComPtr<IEquipStatusStreamingElement> pStreaming;
    if (pStatus->CreateStreaming(&pStreaming) == S_OK)
    {
        const ResponseEntity::EquipStatusStreaming& streaming = record.streaming;
        pStreaming->SetNetwork(streaming.network.c_str());
        pStreaming->SetVersion(streaming.version.c_str());
        pStreaming->SetAvailableStreaming(streaming.availableStreaming.c_str());
        // The names differ slightly, but this is the record's enabledStreaming text, set apart
        // from the available one above.
        pStreaming->SetEnableStreaming(streaming.enabledStreaming.c_str());
        pStreaming->SetIPAddress(streaming.ipAddress.c_str());
        pStreaming->SetPort(streaming.port.c_str());
        pStreaming->SetActive(streaming.active.c_str());
        pStreaming->SetPair(streaming.pair.c_str());

        ComPtr<IEquipStatusStreamDeviceElement> pDevice;
        // The device is a child of the streaming part and not of the status, so it is created only
        // inside this block. If CreateStreaming fails, both are left out, while the FTP part is
        // still tried.
        if (pStreaming->CreateDevice(&pDevice) == S_OK)
        {
            const ResponseEntity::EquipStatusStreamDevice& device = streaming.device;
            pDevice->SetVendor(device.vendor.c_str());
            pDevice->SetSerial(device.serial.c_str());
            pDevice->SetMessage(device.message.c_str());
            pDevice->SetRtmpStatus(device.rtmpStatus.c_str());
            pDevice->SetType(device.type.c_str());
            pDevice->SetCurrent(device.current.c_str());
            pDevice->SetBattery(device.battery.c_str());
            pDevice->SetIntensity(device.intensity.c_str());
            pDevice->SetBitrateUp(device.bitrateUp.c_str());
            pDevice->SetBitrateDown(device.bitrateDown.c_str());
        }
    }

    ComPtr<IEquipStatusFtpElement> pFtp;
    if (pStatus->CreateFtp(&pFtp) == S_OK)
    {
        const ResponseEntity::EquipStatusFtp& ftp = record.ftp;
        pFtp->SetProtocol(ftp.protocol.c_str());
        pFtp->SetContentNotification(ftp.contentNotification.c_str());
        pFtp->SetRemainedProxy(ftp.remainedProxy.c_str());
        pFtp->SetRemainedPlayList(ftp.remainedPlaylist.c_str());
    }
}

} // namespace

// Fixes TStatus for the plain status, which lets the template stay private to this source file
// while callers see ordinary overloads.
void FillStatus(IEquipStatusElement* pStatus, const ResponseEntity::EquipStatus& record, bool withSummary)
{
    FillStatusParts(pStatus, record, withSummary);
}

void FillStatus(IEquipStatusOnlineElement* pStatus, const ResponseEntity::EquipStatus& record, bool withSummary)
{
    FillStatusParts(pStatus, record, withSummary);
}

void FillEquipment(IEquipmentElement* pEquipment, const ResponseEntity::Equipment& record)
{
    // Each text is passed as c_str() of a string in the record, so an empty field arrives as an
    // empty text and not as null.
    pEquipment->SetVersion(record.version.c_str());
    pEquipment->SetName(record.name.c_str());
    pEquipment->SetType(record.type.c_str());
    pEquipment->SetNetworkID(record.networkId.c_str());
    pEquipment->SetSerial(record.serial.c_str());
    // Firmware and firmware version are two separate texts; FillEquipmentDetail copies only the
    // version.
    pEquipment->SetFirmware(record.firmware.c_str());
    pEquipment->SetFirmwareVersion(record.firmwareVersion.c_str());
}

void FillEquipmentDetail(IEquipmentDetailElement* pDetail, const ResponseEntity::Equipment& record)
{
    pDetail->SetVersion(record.version.c_str());
    pDetail->SetName(record.name.c_str());
    pDetail->SetType(record.type.c_str());
    pDetail->SetNetworkID(record.networkId.c_str());
    pDetail->SetSerial(record.serial.c_str());
    pDetail->SetFirmwareVersion(record.firmwareVersion.c_str());

    // The pointer's type picks the FillStatus overload for the online status. The call passes
    // true, so a detailed equipment gets the summary along with the other parts.
    ComPtr<IEquipStatusOnlineElement> pStatus;
    if (pDetail->CreateStatus(&pStatus) == S_OK)
        FillStatus(pStatus.Get(), record.status, true);
}

} // namespace Trellick::SDK::DeviceTreeFill
