#pragma once

#include "Trellick/Model/Repository/RepositoryDataType.h"
#include "appfw/IUnknown.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IRepositoryData = {0x28D7BB6A, 0xA18A, 0x4688, {0x99, 0xC3, 0x0F, 0x32, 0x62, 0x42, 0xB6, 0xBC}};

// A record: a bag of typed properties addressed by a small integer identifier.
struct IRepositoryData : public IUnknown
{
    virtual RepositoryDataType GetDataType() = 0;
    // Copies the value into buffer (text: with its terminator); needed receives its size.
    virtual HRESULT GetPropertyValue(int id, void* buffer, int size, int* pNeeded) = 0;
    // value points at a raw value of the property's type (text: zero-terminated text).
    virtual HRESULT SetPropertyValue(int id, const void* value, int size) = 0;
};

} // namespace Trellick::Model::Repository
