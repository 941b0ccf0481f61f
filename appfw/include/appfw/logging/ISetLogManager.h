#pragma once

#include "appfw/IUnknown.h"
#include "appfw/logging/ILogManager.h"

namespace appfw::logging {

inline constexpr GUID IID_ISetLogManager = {0x5648641F, 0x16D5, 0x40BC, {0x82, 0x57, 0xFD, 0x81, 0x38, 0xE4, 0xCE, 0xD9}};

// Hands a component the log manager from which it takes its loggers.
struct ISetLogManager : public IUnknown
{
    virtual HRESULT SetLogManager(ILogManager* pManager) = 0;
};

} // namespace appfw::logging
