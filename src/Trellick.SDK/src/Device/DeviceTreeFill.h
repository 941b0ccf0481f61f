#pragma once

#include "ResponseEntity/EquipStatus.h"
#include "ResponseEntity/Equipment.h"
#include "Trellick/SDK/IEquipStatusElement.h"
#include "Trellick/SDK/IEquipStatusOnlineElement.h"
#include "Trellick/SDK/IEquipmentDetailElement.h"
#include "Trellick/SDK/IEquipmentElement.h"

// Copying the records of a camcorder reply into fresh element trees.
namespace Trellick::SDK::DeviceTreeFill {

// The status's update time and parts; the summary only when withSummary.
// Each part is filled only when it is created here.
void FillStatus(IEquipStatusElement* pStatus, const ResponseEntity::EquipStatus& record, bool withSummary);
void FillStatus(IEquipStatusOnlineElement* pStatus, const ResponseEntity::EquipStatus& record, bool withSummary);

// The equipment's texts (not its status).
void FillEquipment(IEquipmentElement* pEquipment, const ResponseEntity::Equipment& record);
// The detailed equipment's texts and its status with the summary.
void FillEquipmentDetail(IEquipmentDetailElement* pDetail, const ResponseEntity::Equipment& record);

} // namespace Trellick::SDK::DeviceTreeFill
