/*
 * Gives EmptyRepositoryData the request interface, record type and interface identifier; the class
 * adds no members beyond its constructor.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/IRequestData.h"

namespace Trellick::Model::Repository {

class RequestData : public EmptyRepositoryData<IRequestData>
{
public:
    RequestData() : EmptyRepositoryData("RequestData", RepositoryDataType::RequestData, IID_IRequestData) {}
};

} // namespace Trellick::Model::Repository
