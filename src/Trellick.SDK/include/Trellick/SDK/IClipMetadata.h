/*
 * Declares an abstract COM-style contract for reading and editing a clip's descriptive metadata as
 * a flat set of getter and setter pairs. Setters report through an HRESULT, while getters hand the
 * value straight back and so have no error channel. It derives from IUnknown directly and not from
 * IDataElement, so an object seen through it has no element name, type or parent.
 */
#pragma once

#include "appfw/IUnknown.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipMetadata = {0x9d247c4e, 0x9e3d, 0x43b7, {0x8e, 0x4b, 0x52, 0x18, 0x33, 0x7c, 0x59, 0x02}};

// The editable descriptive metadata of one clip: eleven optional texts (null
// when absent) and the scene and take numbers.
struct IClipMetadata : public IUnknown
{
    virtual const char* GetUserClipName() = 0;
    virtual HRESULT SetUserClipName(const char* text) = 0;
    virtual const char* GetCreator() = 0;
    virtual HRESULT SetCreator(const char* text) = 0;
    virtual const char* GetShooter() = 0;
    virtual HRESULT SetShooter(const char* text) = 0;
    virtual const char* GetPlaceName() = 0;
    virtual HRESULT SetPlaceName(const char* text) = 0;
    virtual const char* GetAltitude() = 0;
    virtual HRESULT SetAltitude(const char* text) = 0;
    virtual const char* GetLongitude() = 0;
    virtual HRESULT SetLongitude(const char* text) = 0;
    virtual const char* GetLatitude() = 0;
    virtual HRESULT SetLatitude(const char* text) = 0;
    virtual const char* GetProgramName() = 0;
    virtual HRESULT SetProgramName(const char* text) = 0;
    // The scene and take numbers are plain unsigned integers, so their getters cannot return null
    // to mark a missing value as the text getters can.
    virtual unsigned int GetSceneNumber() = 0;
    virtual HRESULT SetSceneNumber(unsigned int number) = 0;
    virtual unsigned int GetTakeNumber() = 0;
    virtual HRESULT SetTakeNumber(unsigned int number) = 0;
    virtual const char* GetReporter() = 0;
    virtual HRESULT SetReporter(const char* text) = 0;
    virtual const char* GetPurpose() = 0;
    virtual HRESULT SetPurpose(const char* text) = 0;
    virtual const char* GetObject() = 0;
    virtual HRESULT SetObject(const char* text) = 0;
};

} // namespace Trellick::SDK
