#pragma once

#include <optional>

#include "Record/TranscodeType.h"
#include "Trellick/Model/Service/TransType.h"

namespace Trellick {

// The transcode service's format of the application's transcode type.
class TranscodeFormat
{
public:
    // HLS, MP4 and MXF are the bits 1, 2 and 4; any other value has none, and
    // a transcode command with it starts nothing.
    static std::optional<Model::Service::TransType> Of(TranscodeType type);
    // The format of the transcode setting: HLS for any other value, as the
    // configuration reads any text but "MP4" and "MXF".
    static Model::Service::TransType OfSetting(TranscodeType type);
};

} // namespace Trellick
