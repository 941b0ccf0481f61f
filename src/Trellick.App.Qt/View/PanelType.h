#pragma once

#include <cstdint>

// The six panels of the main window; also the key by which the view controller
// finds the panel that owns an update and by which the window selects a panel.
enum class PanelType : int32_t
{
    StatusMonitor = 1,
    DownloadedList = 2,
    ApplicationSetting = 3,
    NetworkSetting = 4,
    SupportInfo = 5,
    Log = 6,
};
