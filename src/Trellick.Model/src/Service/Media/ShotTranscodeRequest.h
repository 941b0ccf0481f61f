#pragma once

#include "Trellick/Model/Service/TransType.h"

namespace Trellick::Model::Service {

// A queued transcode; two requests for the same shot are the same request.
struct ShotTranscodeRequest
{
    long long shotId = 0;
    bool force = false;
    TransType transType = TransType::HLS;

    bool operator==(const ShotTranscodeRequest& other) const { return shotId == other.shotId; }
};

} // namespace Trellick::Model::Service
