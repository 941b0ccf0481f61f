#pragma once

#include <functional>
#include <string>
#include <vector>

#include "appfw/ComTypes.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// One run of the external ffmpeg program for a shot, shared by the media
// workers: starts it without a shell, polls it every 100 ms, kills it on a
// stop and turns the error lines it prints into the model's result codes.
class FfmpegRunner
{
public:
    // The code of the first known ffmpeg error text that line contains
    // (fullDiskCode for a full disk), or S_OK when it contains none.
    static HRESULT GetErrorCode(const std::string& line, HRESULT fullDiskCode);

    // 0 when ffmpeg ended without printing anything, 1 when it was killed
    // because isStopRequested turned true, else a negative code: MODEL_E_NOT_FOUND
    // without the program, the failure of its start, the code of the first
    // line that names a known error, MODEL_E_FFMPEG_UNEXPECTED otherwise.
    static HRESULT Run(const std::string& program, const std::vector<std::string>& arguments, HRESULT fullDiskCode,
                       const std::function<bool()>& isStopRequested, long long shotId,
                       appfw::logging::LoggerHelper& log);
};

} // namespace Trellick::Model::Service
