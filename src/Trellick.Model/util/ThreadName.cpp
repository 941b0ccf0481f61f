/*
 * Trims a thread name to the system's limit and applies it to the calling thread; SetCurrent goes
 * through Shorten because pthread_setname_np rejects an overlong name instead of cutting it.
 */
#include "ThreadName.h"

#include <pthread.h>

namespace Trellick::Model::Service {

namespace {

constexpr std::size_t kMaxLength = 15;

} // namespace

std::string ThreadName::Shorten(const std::string& name)
{
    // The size test keeps a bare "Proxy" as it is instead of turning it into an empty name.
    std::string shown = name.compare(0, 5, "Proxy") == 0 && name.size() > 5 ? name.substr(5) : name;
    if (shown.size() <= kMaxLength)
        return shown;
    std::string suffix;
    const std::size_t open = shown.rfind('(');
    // A bracket part of 15 or more characters is not kept whole, so the subtraction below leaves
    // at least 1 and cannot wrap around.
    if (open != std::string::npos && shown.back() == ')' && shown.size() - open < kMaxLength)
        suffix = shown.substr(open);
    return shown.substr(0, kMaxLength - suffix.size()) + suffix;
}

void ThreadName::SetCurrent(const std::string& name)
{
    pthread_setname_np(pthread_self(), Shorten(name).c_str());
}

} // namespace Trellick::Model::Service
