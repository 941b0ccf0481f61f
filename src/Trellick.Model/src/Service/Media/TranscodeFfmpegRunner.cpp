/*
 * Starts ffmpeg for one shot and turns what it prints into a result code. Run creates and launches
 * the process, then leaves the watching to FfmpegRunner::Watch, which it gives JudgeLine and the
 * stop test. A start that fails can still be judged from the output gathered so far, through Judge
 * and JudgeLines. Both ways use the same table of error texts, so a text added there counts in
 * both.
 */
#include "Service/Media/TranscodeFfmpegRunner.h"

#include "Service/Media/FfmpegRunner.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

namespace {

// The text is looked for as a case-sensitive part of a line, so "Device not configure" also
// matches a line with "Device not configured".
struct ErrorText
{
    const char* text;
    HRESULT hr;
};

// Tested in this order; the first text found in a line decides.
const ErrorText kErrorTexts[] = {
    {"No space left on device", MODEL_E_STORAGE_LESS_TRANSCODE},
    {"Permission denied", MODEL_E_FFMPEG_PERMISSION_DENIED},
    {"Invalid data found", MODEL_E_FFMPEG_INVALID_DATA},
    {"Invalid argument", MODEL_E_FFMPEG_INVALID_ARGUMENT},
    {"Impossible to open", MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN},
    {"Device not configure", MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE},
};

// Used for the log only; the process receives its arguments as separate strings. The two arguments
// -i and a b.ts become "-i" "a b.ts", so a space inside an argument can be told from a separator.
// Quotes within an argument are not escaped.
std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const auto& argument : arguments)
    {
        if (!text.empty())
            text += ' ';
        text += '"' + argument + '"';
    }
    return text;
}

} // namespace

TranscodeFfmpegRunner::TranscodeFfmpegRunner(appfw::logging::LoggerHelper& log, std::function<bool()> isStopRequested)
    : m_log(log), m_isStopRequested(std::move(isStopRequested))
{
}

HRESULT TranscodeFfmpegRunner::JudgeLine(const std::string& line)
{
    for (const auto& entry : kErrorTexts)
    {
        if (line.find(entry.text) != std::string::npos)
            return entry.hr;
    }
    return S_OK;
}

// The order of the lines outranks the order of the table: "Invalid argument" followed by a line
// with "No space left on device" gives MODEL_E_FFMPEG_INVALID_ARGUMENT. An empty list gives
// MODEL_E_FFMPEG_UNEXPECTED.
HRESULT TranscodeFfmpegRunner::JudgeLines(const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
    {
        LOG_ERROR(m_log, "%s", line.c_str());
        const HRESULT hr = JudgeLine(line);
        if (hr != S_OK)
            return hr;
    }
    return MODEL_E_FFMPEG_UNEXPECTED;
}

TranscodeFfmpegRunner::Outcome TranscodeFfmpegRunner::Judge(appfw::sys::IProcessOperation* pProcess,
                                                            const std::vector<std::string>& lines)
{
    Outcome outcome;
    outcome.hr = JudgeLines(lines);
    outcome.judged = true;
    pProcess->KillProcess();
    return outcome;
}

TranscodeFfmpegRunner::Outcome TranscodeFfmpegRunner::Run(const std::string& program,
                                                          const std::vector<std::string>& arguments, long long shotId,
                                                          bool readOutputAfterFailedStart)
{
    Outcome outcome;
    std::shared_ptr<appfw::sys::IProcessOperation> process;
    try
    {
        process = ServiceContainer::Instance().GetContainer().GetInstance<appfw::sys::IProcessOperation>();
    }
    catch (const std::exception&)
    {
        outcome.hr = E_FAIL;
        return outcome;
    }

    // Holds borrowed pointers into arguments, so those strings must stay unchanged until
    // StartProcess has returned.
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());

    std::vector<std::string> lines;
    const HRESULT started = process->StartProcess(program.c_str(), argv.data(), static_cast<int>(argv.size()));
    if (FAILED(started))
    {
        LOG_ERROR(m_log, "Failed to start ffmpeg.(0x%08X) : ShotID=%lld, Program=%s, Arguments=%s",
                  static_cast<unsigned>(started), shotId, program.c_str(), JoinArguments(arguments).c_str());
        if (readOutputAfterFailedStart)
        {
            process->GetProcessErrorOutPut(&lines);
            // With no output there is nothing to judge, and the code of the failed start is
            // returned instead.
            if (!lines.empty())
                return Judge(process.get(), lines);
        }
        outcome.hr = started;
        return outcome;
    }

    const FfmpegRunner::Outcome watched = FfmpegRunner::Watch(*process, JudgeLine, m_isStopRequested, shotId, m_log);
    outcome.hr = watched.hr;
    outcome.judged = watched.judged;
    return outcome;
}

} // namespace Trellick::Model::Service
