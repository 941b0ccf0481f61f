#pragma once

#include <cstdint>
#include <string>

namespace Trellick {

// The account, proxy and FTP settings handed to the controller.
struct NetworkSettings
{
    std::string URL;
    std::string UserID;
    std::string Password;
    bool ProxyUse = false;
    bool ProxyUseSystemSetting = false;
    std::string ProxyHostName;
    int32_t ProxyPortNumber = 0;
    std::string ProxyUserID;
    std::string ProxyPassword;
    bool FtpUse = false;
    std::string FtpURL;
    std::string FtpUserID;
    std::string FtpPassword;
};

} // namespace Trellick
