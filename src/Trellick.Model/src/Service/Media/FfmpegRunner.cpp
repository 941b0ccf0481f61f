/*
 * Starts ffmpeg and follows it to a single Outcome. Run resolves the services, checks that the
 * program exists, starts it and hands over to Watch, with GetErrorCode as the judge of each line.
 * Watch polls the process, reads its error output and decides between done, canceled and failed;
 * the exit code counts only for a run that printed nothing. ChargeToFolder is a separate step for
 * a result that is already a failure. Nothing is kept between runs.
 */
#include "Service/Media/FfmpegRunner.h"

#include <QFileInfo>
#include <exception>

#include "Service/Util/SaveDirectoryCheck.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

namespace {

constexpr int kPollMs = 100;

struct ErrorText
{
    const char* text;
    HRESULT code; // S_OK: the caller's code for a full disk
};

// Tested in this order; within one line the first text found wins.
constexpr ErrorText kErrorTexts[] = {
    {"No space left on device", S_OK},
    {"Invalid argument", MODEL_E_FFMPEG_INVALID_ARGUMENT},
    {"Invalid data found", MODEL_E_FFMPEG_INVALID_DATA},
    {"Device not configure", MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE},
    {"Impossible to open", MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN},
    {"Permission denied", MODEL_E_FFMPEG_PERMISSION_DENIED},
};

// For the log only: the process gets the argument list itself, so quotes inside an argument are
// not escaped here. The arguments -i and a b.mp4 become "-i" "a b.mp4".
std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
    {
        if (!text.empty())
            text += ' ';
        text += '"' + argument + '"';
    }
    return text;
}

} // namespace

HRESULT FfmpegRunner::GetErrorCode(const std::string& line, HRESULT fullDiskCode)
{
    for (const ErrorText& error : kErrorTexts)
    {
        // S_OK in the table is a marker and never leaves as a match: "x.ts: No space left on
        // device" returns fullDiskCode. A line with both "Impossible to open" and "Permission
        // denied" gets the code of the former, which stands earlier.
        if (line.find(error.text) != std::string::npos)
            return error.code == S_OK ? fullDiskCode : error.code;
    }
    return S_OK;
}

FfmpegRunner::Outcome FfmpegRunner::Run(const std::string& program, const std::vector<std::string>& arguments,
                                        HRESULT fullDiskCode, const std::function<bool()>& isStopRequested,
                                        long long shotId, appfw::logging::LoggerHelper& log)
{
    Outcome failed;
    std::shared_ptr<appfw::io::IFileOperation> pFile;
    std::shared_ptr<appfw::sys::IProcessOperation> pProcess;
    try
    {
        auto& container = Trellick::Model::ServiceContainer::Instance().GetContainer();
        pFile = container.GetInstance<appfw::io::IFileOperation>();
        pProcess = container.GetInstance<appfw::sys::IProcessOperation>();
    }
    catch (const std::exception& e)
    {
        LOG_ERROR(log, "[0x%08X] Failed to create ffmpeg process.(%s) : ShotID=%lld", static_cast<unsigned>(E_FAIL),
                  e.what(), shotId);
        failed.hr = E_FAIL;
        return failed;
    }

    if (pFile->IsExistFile(program.c_str()) != S_OK)
    {
        LOG_ERROR(log, "Not found ffmpeg. : ShotID=%lld, Path=%s", shotId, program.c_str());
        failed.hr = MODEL_E_NOT_FOUND;
        return failed;
    }

    // Run the very file that was found, never a namesake from the search path.
    const std::string absoluteProgram = QFileInfo(QString::fromStdString(program)).absoluteFilePath().toStdString();
    // argv only borrows the strings of arguments, which must stay unchanged until StartProcess has
    // returned. The program's own name is not among them.
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    HRESULT hr = pProcess->StartProcess(absoluteProgram.c_str(), argv.data(), static_cast<int>(argv.size()));
    if (hr != S_OK)
    {
        // A success code other than S_OK is no start either. It has to become negative, since a 1
        // in the outcome would read as a canceled run.
        if (SUCCEEDED(hr))
            hr = E_FAIL;
        LOG_ERROR(log, "Failed to start ffmpeg.(0x%08X) : ShotID=%lld, Program=%s, Arguments=%s",
                  static_cast<unsigned>(hr), shotId, program.c_str(), JoinArguments(arguments).c_str());
        failed.hr = hr;
        return failed;
    }
    const auto judge = [fullDiskCode](const std::string& line) { return GetErrorCode(line, fullDiskCode); };
    return Watch(*pProcess, judge, isStopRequested, shotId, log);
}

HRESULT FfmpegRunner::ChargeToFolder(HRESULT hr, const std::string& root, const std::string& folder, long long shotId,
                                     appfw::logging::LoggerHelper& log)
{
    if (SUCCEEDED(hr) || hr == MODEL_E_STORAGE_LESS_COMBINE || hr == MODEL_E_STORAGE_LESS_TRANSCODE)
        return hr;
    // The folder is examined only after a failure, and only these two states put the blame on it;
    // with any other state the caller keeps the code it came with.
    const HRESULT state = SaveDirectoryCheck::Check(root, folder);
    if (state != MODEL_E_INVALID_DIRECTORY && state != MODEL_E_NO_SAVE_DIRECTORY)
        return hr;
    LOG_ERROR(log, "Output folder takes no files.(0x%08X) : ShotID=%lld, Path=%s", static_cast<unsigned>(state),
              shotId, folder.c_str());
    return MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE;
}

FfmpegRunner::Outcome FfmpegRunner::Watch(appfw::sys::IProcessOperation& process,
                                          const std::function<HRESULT(const std::string&)>& judgeLine,
                                          const std::function<bool()>& isStopRequested, long long shotId,
                                          appfw::logging::LoggerHelper& log)
{
    Outcome outcome;
    bool printed = false;
    std::vector<std::string> lines;
    const auto judgeNewLines = [&]() {
        process.GetProcessErrorOutPut(&lines);
        // Once true, printed stays true, so a last read that brings nothing does not hide earlier
        // output. At a line with a code the loop returns, which leaves that line in message.
        printed = printed || !lines.empty();
        for (const std::string& line : lines)
        {
            LOG_ERROR(log, "%s", line.c_str());
            outcome.message = line;
            const HRESULT code = judgeLine(line);
            if (code != S_OK)
                return code;
        }
        return S_OK;
    };

    bool canceled = false;
    while (process.WaitForProcessFinished(kPollMs) != S_OK)
    {
        if (isStopRequested && isStopRequested())
        {
            canceled = true;
            // The stop leaves the loop and not the function, so that what ffmpeg printed before it
            // was killed is still read and judged below.
            process.KillProcess();
            break;
        }
        outcome.hr = judgeNewLines();
        if (outcome.hr != S_OK)
        {
            outcome.judged = true;
            process.KillProcess();
            return outcome;
        }
    }

    // ffmpeg can end between two polls, or before the first one is over: a run that fails after 40
    // ms never enters the loop body, and its lines are judged only here.
    outcome.hr = judgeNewLines();
    // This holds after a stop too: a stopped run that printed a line without a code ends as
    // MODEL_E_FFMPEG_UNEXPECTED, not as canceled.
    if (outcome.hr == S_OK && printed)
        outcome.hr = MODEL_E_FFMPEG_UNEXPECTED;
    if (outcome.hr != S_OK)
    {
        outcome.judged = true;
        return outcome;
    }
    int exitCode = 0;
    process.GetProcessExitCode(&exitCode);
    // The exit code of a process killed on a stop says nothing about its work, so it is not looked
    // at then. judged stays false, because no printed line led to this failure.
    if (!canceled && exitCode != 0)
    {
        // Silent but failed (killed from outside, or not runnable at all):
        // whatever it left is no result.
        LOG_ERROR(log, "ffmpeg ended with exit code %d. : ShotID=%lld", exitCode, shotId);
        outcome.hr = MODEL_E_FFMPEG_UNEXPECTED;
        outcome.message = "ffmpeg ended with exit code " + std::to_string(exitCode) + ".";
        return outcome;
    }
    outcome.hr = canceled ? S_FALSE : S_OK;
    return outcome;
}

} // namespace Trellick::Model::Service
