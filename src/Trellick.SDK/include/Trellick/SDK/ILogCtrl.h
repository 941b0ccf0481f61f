#pragma once

#include "appfw/ComTypes.h"
#include "appfw/logging/ILogManager.h"

namespace Trellick::SDK {

// An object that writes its log lines through a log manager set from outside.
struct ILogCtrl
{
    virtual HRESULT SetLogManager(appfw::logging::ILogManager* pILogManager) = 0;
};

} // namespace Trellick::SDK
