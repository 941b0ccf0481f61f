/*
 * Maps the application's transcode type to the service's, with or without a fallback.
 */
#include "Controller/TranscodeFormat.h"

namespace Trellick {

using Model::Service::TransType;

std::optional<TransType> TranscodeFormat::Of(TranscodeType type)
{
    switch (type)
    {
    case TranscodeType::HLS: return TransType::HLS;
    case TranscodeType::MP4: return TransType::MP4;
    case TranscodeType::MXF: return TransType::MXF;
    }
    // A combination such as 3 (HLS and MP4) matches no case.
    return std::nullopt;
}

TransType TranscodeFormat::OfSetting(TranscodeType type)
{
    return Of(type).value_or(TransType::HLS);
}

} // namespace Trellick
