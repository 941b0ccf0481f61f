#pragma once

namespace Trellick::Model::Service {

// A request of the download manager's shot queues. The key is the shot number
// while the shot waits for its row, the Shot row's Id in the other queues.
struct ShotDownloadRequest
{
    long long key = 0;
    bool resume = false;
    bool priority = false;
    // The number of the shot's Clip rows when it was parked to wait for more
    // clips; 0 when any clip will do (and in the other queues).
    int clipCount = 0;

    bool operator==(const ShotDownloadRequest& other) const { return key == other.key; }
};

} // namespace Trellick::Model::Service
