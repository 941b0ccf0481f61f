#pragma once

#include "Trellick/Model/Repository/IRepository.h"

namespace Trellick::Model::Repository {

inline constexpr GUID IID_IRepositorySetter = {0x38B723DC, 0x63E9, 0x42F7, {0x81, 0x68, 0x4E, 0xE7, 0x58, 0x68, 0x88, 0x14}};

// Implemented by the services that work on a repository.
struct IRepositorySetter : public IUnknown
{
    virtual HRESULT SetRepository(IRepository* pRepository) = 0;
};

} // namespace Trellick::Model::Repository
