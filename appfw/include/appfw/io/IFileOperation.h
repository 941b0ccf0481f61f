#pragma once

#include "appfw/IUnknown.h"

namespace appfw::io {

inline constexpr GUID IID_IFileOperation = {0x33B70332, 0x94D0, 0x4DBA, {0xA9, 0x39, 0x0E, 0x46, 0xE0, 0x4C, 0x24, 0xF9}};
inline constexpr GUID CLSID_QtFileOperation = {0x4AC9DA02, 0x2AF6, 0x4A27, {0xB0, 0xF2, 0x4B, 0xF5, 0x3D, 0x94, 0xCC, 0x1B}};

// Creates, removes and tests files and directories by UTF-8 path. A null path
// gives E_POINTER, an empty one E_INVALIDARG. Operations that find the path
// already in the wanted state answer S_FALSE.
struct IFileOperation : public IUnknown
{
    virtual HRESULT CreateFile(const char* path) = 0;
    virtual HRESULT DeleteFile(const char* path) = 0;
    // S_OK when anything exists at the path, E_FAIL when nothing does.
    virtual HRESULT IsExistFile(const char* path) = 0;
    // Creates every missing parent too.
    virtual HRESULT CreateDirectory(const char* path) = 0;
    // Removes the directory with everything in it.
    virtual HRESULT RemoveDirectory(const char* path) = 0;
    // S_OK when a directory exists at the path, S_FALSE when not.
    virtual HRESULT IsExistDirectory(const char* path) = 0;
};

} // namespace appfw::io
