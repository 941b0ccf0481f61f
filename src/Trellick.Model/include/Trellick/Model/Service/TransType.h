#pragma once

namespace Trellick::Model::Service {

// Delivery format of a transcode; single bits, so that a row can record
// every format it was produced in.
enum TransType : int
{
    HLS = 1,
    MP4 = 2,
    MXF = 4,
};

} // namespace Trellick::Model::Service
