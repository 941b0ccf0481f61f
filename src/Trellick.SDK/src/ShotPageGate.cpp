#include "ShotPageGate.h"

namespace Trellick::SDK {

namespace {

std::timed_mutex& Gate()
{
    static std::timed_mutex gate;
    return gate;
}

} // namespace

ShotPageGate::ShotPageGate()
    : m_pass(Gate(), kLongestWait)
{
}

ShotPageGate::~ShotPageGate() = default;

} // namespace Trellick::SDK
