/*
 * Runs ffmpeg once per start, on the task's own thread, to cut a single small picture from a
 * video. The manager calls SetRequest and then Start; OnRun passes the stored request to
 * CreateThumbnail, which logs and tidies the result of CreateThum, where the process is launched
 * and watched. The result stays in m_outcome, which the manager reads after the task has finished.
 * Settings are copied from the manager in each run, so a change counts from the next picture.
 */
#include "Service/Media/ThumbnailCreator.h"

#include <exception>
#include <memory>
#include <vector>

#include "Path.h"
#include "Service/Media/ThumbnailCreateManager.h"
#include "ServiceContainer.h"
#include "Trellick/Model/ModelResult.h"
#include "appfw/ComTypes.h"

namespace Trellick::Model::Service {

namespace {

constexpr const char* kThumbnailDirectoryName = "createdThum";
constexpr int kProcessPollMs = 100;

// A new component of the model's container, or null when it cannot be made.
template <class T>
std::shared_ptr<T> NewInstance()
{
    try
    {
        return Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<T>();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

} // namespace

ThumbnailCreator::ThumbnailCreator(ThumbnailCreateManager& manager, const char* name)
    : AsyncTaskBase(name != nullptr ? name : "ThumbnailCreator"), m_manager(manager)
{
}

ThumbnailCreator::~ThumbnailCreator()
{
    // The thread runs OnRun of this class: end it before the members go.
    Stop(-1);
}

// Writes plain members that OnRun later reads on the task's thread, with no lock between them;
// that is why it has to come before Start.
void ThumbnailCreator::SetRequest(long long fileId, const std::string& inputPath, const std::string& outputPath)
{
    m_fileId = fileId;
    m_inputPath = inputPath;
    m_outputPath = outputPath;
}

HRESULT ThumbnailCreator::OnStart()
{
    // A worker can be started again for another request: clearing the outcome keeps the previous
    // file ID and path from being reported for this run.
    m_outcome = CreateResult();
    return S_OK;
}

HRESULT ThumbnailCreator::OnStop()
{
    return S_OK;
}

HRESULT ThumbnailCreator::OnRun()
{
    LOG_INFO(m_log, "Start thumbnail create. : FileID=%lld", m_fileId);
    const HRESULT hr = CreateThumbnail(m_fileId, m_inputPath, m_outputPath);
    m_outcome.hr = hr;
    if (FAILED(hr))
        LOG_ERROR(m_log, "Failed to create thumbnailt.(0x%08X) : FileID=%lld", static_cast<unsigned>(hr),
                  m_outcome.fileId);
    else if (hr == S_FALSE)
        LOG_INFO(m_log, "Failed to create thumbnailt : FileID=%lld", m_outcome.fileId);
    else
        LOG_INFO(m_log, "Finish to create thumbnailt : FileID=%lld", m_outcome.fileId);
    return hr;
}

// CreateThum gives a failure code, or S_FALSE when the picture directory cannot be made. FAILED is
// false for S_FALSE, hence the separate test. Both cases empty the output path, which makes the
// manager's file test fail, so no listener is called.
HRESULT ThumbnailCreator::CreateThumbnail(long long fileId, const std::string& inputPath,
                                          const std::string& outputPath)
{
    m_outcome.fileId = fileId;
    const HRESULT hr = CreateThum(fileId, inputPath, outputPath);
    if (FAILED(hr))
    {
        LOG_ERROR(m_log, "Failed to create thumbnail.(0x%08X) : FileID=(%lld)", static_cast<unsigned>(hr), fileId);
        m_outcome.outputPath.clear();
    }
    else if (hr == S_FALSE)
    {
        LOG_WARN(m_log, "Failed to create thumbnail. : FileID=(%lld)", fileId);
        m_outcome.outputPath.clear();
    }
    else
    {
        LOG_INFO(m_log, "Thumbnail create completed. : FileID=(%lld)", fileId);
    }
    return hr;
}

HRESULT ThumbnailCreator::CreateThum(long long fileId, const std::string& inputPath, const std::string& outputPath)
{
    const auto pFile = NewInstance<appfw::io::IFileOperation>();
    if (!pFile)
        return E_FAIL;
    // One copy serves the whole run, so a change of settings midway cannot mix old and new paths.
    const ThumbnailCreateSettings settings = m_manager.GetThumbnailCreateSettings();

    const std::string thumbnailDirectory = util::Path::combine(settings.workDirectory, kThumbnailDirectoryName);
    if (pFile->IsExistDirectory(thumbnailDirectory.c_str()) != S_OK)
    {
        const HRESULT hr = pFile->CreateDirectory(thumbnailDirectory.c_str());
        if (FAILED(hr))
        {
            LOG_ERROR(m_log, "Failed to create thumbnail directory.(0x%08X) : Path=%s", static_cast<unsigned>(hr),
                      thumbnailDirectory.c_str());
            return S_FALSE;
        }
    }

    // The thumbnail filter picks a representative frame from a batch of ten, scale makes it 80 by
    // 45 pixels whatever the shape of the source, and "-frames:v 1" ends the output after that one
    // picture. The array borrows the text of both path strings, which outlive the StartProcess
    // call.
    const char* arguments[] = {
        "-i", inputPath.c_str(), "-loglevel", "error", "-vf", "thumbnail=10,scale=80:45", "-frames:v", "1",
        outputPath.c_str()};
    // Gives 9 here. It is computed from the array, so an added argument is counted without further
    // change.
    const int count = static_cast<int>(sizeof(arguments) / sizeof(arguments[0]));

    // Tested before the launch so that a missing program is reported with its own code and not as
    // a general start failure.
    if (pFile->IsExistFile(settings.ffmpegPath.c_str()) != S_OK)
    {
        LOG_ERROR(m_log, "Not found ffmpeg. : FileID=%lld, Path=%s", fileId, settings.ffmpegPath.c_str());
        return MODEL_E_NOT_FOUND;
    }

    const auto pProcess = NewInstance<appfw::sys::IProcessOperation>();
    const HRESULT started = pProcess ? pProcess->StartProcess(settings.ffmpegPath.c_str(), arguments, count) : E_FAIL;
    if (FAILED(started))
    {
        LOG_ERROR(m_log, "Failed to start ffmpeg.(0x%08X) : FileID=%lld, Program=%s", static_cast<unsigned>(started),
                  fileId, settings.ffmpegPath.c_str());
        return started;
    }

    std::vector<std::string> lines;
    // Each turn waits at most 100 ms, so a stop request is noticed after about that time. The
    // finish test comes first: a process that has already ended is not killed.
    for (;;)
    {
        if (pProcess->WaitForProcessFinished(kProcessPollMs) == S_OK)
            break;
        if (IsStopRequested())
        {
            pProcess->KillProcess();
            break;
        }
        pProcess->GetProcessErrorOutPut(&lines);
        for (const auto& line : lines)
            LOG_ERROR(m_log, "%s", line.c_str());
    }
    // What ffmpeg printed just before it ended tells why a picture is missing.
    pProcess->GetProcessErrorOutPut(&lines);
    for (const auto& line : lines)
        LOG_ERROR(m_log, "%s", line.c_str());

    int exitCode = 0;
    pProcess->GetProcessExitCode(&exitCode);
    // Set only at this point, so the early returns above leave the path as empty as OnStart made
    // it.
    m_outcome.outputPath = outputPath;
    return S_OK;
}

} // namespace Trellick::Model::Service
