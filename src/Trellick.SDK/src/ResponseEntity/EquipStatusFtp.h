#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace ResponseEntity {

// The FTP part of a camcorder's status.
struct EquipStatusFtp
{
    std::string protocol;
    std::string contentNotification;
    std::string remainedProxy;
    std::string remainedPlaylist;

    void Reset();
    // False for an element not named "ftp", one without child elements, or
    // one with a nested part that does not read.
    bool Parse(const tinyxml2::XMLElement* pFtp);
};

} // namespace ResponseEntity
