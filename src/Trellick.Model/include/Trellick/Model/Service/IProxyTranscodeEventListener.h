#pragma once

#include "Trellick/Model/Repository/TranscodeStatus.h"

namespace Trellick::Model::Service {

// Receives the transcode service's events, on the service's threads.
class IProxyTranscodeEventListener
{
public:
    virtual void OnTranscodeStateChanged(long long shotId, Trellick::Model::Repository::TranscodeStatus status) = 0;
    // ffmpeg could not open an input.
    virtual void OnTranscodeStateError(long long shotId) = 0;
    virtual void OnTranscodeCompleted(long long shotId, int result) = 0;
    virtual void OnTranscodeError(int hr) = 0;

protected:
    ~IProxyTranscodeEventListener() = default;
};

} // namespace Trellick::Model::Service
