#pragma once

#include <string>

namespace Trellick::SDK {

// What the caller fills to register a camcorder. Empty texts take the
// defaults of the registration: company "my_company", author the login user,
// action "register"; an empty name, type or serial is left out of the request.
struct DeviceRegistInfo
{
    std::string company;
    // Kept for the record's layout; the registration does not read it.
    std::string reserved;
    std::string authorName;
    std::string action;
    std::string deviceName;
    std::string deviceType;
    std::string networkId;
    std::string serial;
};

} // namespace Trellick::SDK
