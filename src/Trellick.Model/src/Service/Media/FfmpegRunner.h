#pragma once

#include <functional>
#include <string>
#include <vector>

#include "appfw/ComTypes.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/sys/IProcessOperation.h"

namespace Trellick::Model::Service {

// One run of the external ffmpeg program for a shot, shared by the media
// workers: starts it without a shell, polls it every 100 ms, kills it on a
// stop and turns the error lines it prints into the model's result codes.
class FfmpegRunner
{
public:
    struct Outcome
    {
        HRESULT hr = S_OK;   // 0 done, 1 canceled, negative failure
        bool judged = false; // hr comes from the lines ffmpeg printed
        // A failure in ffmpeg's words: the line that named it, else the last
        // it printed, else its exit code.
        std::string message;
    };

    // The code of the first known ffmpeg error text that line contains
    // (fullDiskCode for a full disk), or S_OK when it contains none.
    static HRESULT GetErrorCode(const std::string& line, HRESULT fullDiskCode);

    // 0 when ffmpeg ended without printing anything, 1 when it was killed
    // because isStopRequested turned true, else a negative code: MODEL_E_NOT_FOUND
    // without the program, the failure of its start, the code of the first
    // line that names a known error, MODEL_E_FFMPEG_UNEXPECTED otherwise.
    static Outcome Run(const std::string& program, const std::vector<std::string>& arguments, HRESULT fullDiskCode,
                       const std::function<bool()>& isStopRequested, long long shotId,
                       appfw::logging::LoggerHelper& log);

    // A failed run (hr negative) whose output folder (below root) takes no
    // files failed because of the folder, whatever ffmpeg printed (a read-only
    // drive prints "Read-only file system", which is no known text): the
    // output destination's MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE, logged with the
    // folder. A full disk keeps its own code; any other hr is returned as it is.
    static HRESULT ChargeToFolder(HRESULT hr, const std::string& root, const std::string& folder, long long shotId,
                                  appfw::logging::LoggerHelper& log);

    // Watches a started ffmpeg until it ends: polls it every 100 ms, kills it
    // when isStopRequested turns true, logs every line it prints, and ends the
    // run (killing it) at the first line for which judgeLine gives a code.
    // ffmpeg may print lines of context before the one that names the error,
    // so a line without a code does not end the run; a run that printed only
    // such lines is MODEL_E_FFMPEG_UNEXPECTED, and so is one that failed
    // without a word. Otherwise 1 after a stop, else 0.
    static Outcome Watch(appfw::sys::IProcessOperation& process,
                         const std::function<HRESULT(const std::string&)>& judgeLine,
                         const std::function<bool()>& isStopRequested, long long shotId,
                         appfw::logging::LoggerHelper& log);
};

} // namespace Trellick::Model::Service
