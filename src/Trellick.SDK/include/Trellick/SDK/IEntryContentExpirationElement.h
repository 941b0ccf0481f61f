#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IEntryContentExpirationElement = {0xBA5092E4, 0xB53E, 0x44F9, {0xAB, 0xBF, 0x4C, 0x7E, 0xC5, 0xD5, 0x9B, 0x3A}};

// How long a metadata entry is kept: record hours and deadline, as the service writes them.
struct IEntryContentExpirationElement : public IDataElement
{
    virtual const char* GetRecordHours() = 0;
    virtual HRESULT SetRecordHours(const char* value) = 0;
    virtual const char* GetDeadline() = 0;
    virtual HRESULT SetDeadline(const char* value) = 0;
};

} // namespace Trellick::SDK
