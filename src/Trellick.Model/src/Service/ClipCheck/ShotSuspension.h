#pragma once

#include "Trellick/Model/Repository/IProxyRepository.h"

namespace Trellick::Model::Service {

// A shot that cannot be downloaded whole (a clip the service no longer has,
// one that could not be registered, one that came back damaged three times in
// a row) is suspended, as the user suspends one: it is neither completed nor
// combined, and the other shots go on. A new request of the shot lifts it.
class ShotSuspension
{
public:
    // Sets the shot's SuspendFlag, and only that column; true when this call
    // set it, false when it was set already or could not be written.
    static bool Suspend(Repository::IProxyRepository* pRepository, long long shotId);
};

} // namespace Trellick::Model::Service
