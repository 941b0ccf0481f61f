#pragma once

#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

// Takes records as a repository reads them, one at a time, instead of a list
// that holds every record of the read at once. The record is the receiver's
// for the call; one it keeps is kept with a reference of its own.
class IRepositoryDataReceiver
{
public:
    virtual ~IRepositoryDataReceiver() = default;

    virtual void OnData(IRepositoryData* pData) = 0;
};

} // namespace Trellick::Model::Repository
