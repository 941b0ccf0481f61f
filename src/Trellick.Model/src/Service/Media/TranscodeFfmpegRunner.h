#pragma once

#include <functional>
#include <string>
#include <vector>

#include "appfw/ComTypes.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/sys/IProcessOperation.h"

namespace Trellick::Model::Service {

// One ffmpeg run of the transcoder: starts the program with an argument list
// (no shell), polls it every 100 ms, kills it on a stop request, and judges
// the lines it prints (with "-loglevel error" every line is an error).
class TranscodeFfmpegRunner
{
public:
    struct Outcome
    {
        HRESULT hr = S_OK;   // 0 done, 1 cancelled, negative failure
        bool judged = false; // hr comes from an output line
    };

    TranscodeFfmpegRunner(appfw::logging::LoggerHelper& log, std::function<bool()> isStopRequested);

    // The code of the first known ffmpeg error text in line, S_OK when none.
    static HRESULT JudgeLine(const std::string& line);
    // Logs every line and gives the code of the first line that holds a known
    // text; MODEL_E_FFMPEG_UNEXPECTED when none does.
    HRESULT JudgeLines(const std::vector<std::string>& lines);

    // Runs program; when the start fails and readOutputAfterFailedStart is
    // set, output gathered so far is still judged.
    Outcome Run(const std::string& program, const std::vector<std::string>& arguments, long long shotId,
                bool readOutputAfterFailedStart);

private:
    Outcome Judge(appfw::sys::IProcessOperation* pProcess, const std::vector<std::string>& lines);

    appfw::logging::LoggerHelper& m_log;
    std::function<bool()> m_isStopRequested;
};

} // namespace Trellick::Model::Service
