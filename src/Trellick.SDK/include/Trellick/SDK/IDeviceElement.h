/*
 * Declares a node that identifies a recording camera by maker, serial number and model, texts that
 * are read and set through separate C string accessors.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IDeviceElement = {0xF66A9605, 0xFD5B, 0x4524, {0xBE, 0xD4, 0xC2, 0x0D, 0xCC, 0x0E, 0x14, 0x90}};

// The camera that recorded a clip.
struct IDeviceElement : public IDataElement
{
    virtual const char* GetManufacturer() = 0;
    virtual HRESULT SetManufacturer(const char* value) = 0;
    virtual const char* GetSerialNo() = 0;
    virtual HRESULT SetSerialNo(const char* value) = 0;
    virtual const char* GetModelName() = 0;
    virtual HRESULT SetModelName(const char* value) = 0;
};

} // namespace Trellick::SDK
