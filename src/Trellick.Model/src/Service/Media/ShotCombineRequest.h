#pragma once

namespace Trellick::Model::Service {

// A pending combine of the combine service's queue; one per shot.
struct ShotCombineRequest
{
    long long shotId = 0;
    bool force = false;
    bool manual = false;

    bool operator==(const ShotCombineRequest& other) const { return shotId == other.shotId; }
};

} // namespace Trellick::Model::Service
