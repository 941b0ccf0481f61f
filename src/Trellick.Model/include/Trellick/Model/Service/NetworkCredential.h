#pragma once

#include <string>

namespace Trellick::Model::Service {

// The account of the cloud service.
struct NetworkCredential
{
    std::string userId;
    std::string password;
};

} // namespace Trellick::Model::Service
