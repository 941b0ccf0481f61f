#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "FileDownloader/DownloadState.h"
#include "FileDownloader/ReceivedDataQueue.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::SDK {

// The write-file thread of the resumable download: writes the queued data to
// the file, so that the HTTP client's thread never waits for the disk, and
// sleeps while there is nothing to write. It acts on the queue's marks (cut
// the file back, record the validator of the bytes in it), completes the
// download once every byte is on disk, and fails it when the file cannot be
// written.
class DownloadFileWriter
{
public:
    using Clock = DownloadState::Clock;

    // file is the download's open file, which the writer closes;
    // downloadEnded tells that the download thread queues nothing more.
    DownloadFileWriter(appfw::logging::LoggerHelper& log, DownloadState& state, ReceivedDataQueue& queue,
                       std::atomic<FILE*>& file, const std::atomic<bool>& downloadEnded);

    // Writes until the download has ended and what it queued is written.
    void Run(const std::string& filePath);

    // The validator of the bytes the file holds so far.
    std::string Validator();
    void SetValidator(const std::string& validator);

private:
    bool WriteChunk(FILE* pFile, const ReceivedDataQueue::Item& chunk, const std::string& filePath,
                    Clock::time_point writerStart, long long speedBase);
    bool TruncateFile(FILE* pFile, long long length, const std::string& filePath);
    void FinishFile(const std::string& filePath);
    // After a failed write: the written bytes become what the file holds.
    void CountWrittenBytes(const std::string& filePath);
    // Ends the download as failed because the file could not be written.
    void FailWrite(const std::string& filePath);
    static bool IsFileInPlace(FILE* pFile, const std::string& filePath);

    appfw::logging::LoggerHelper& m_log;
    DownloadState& m_state;
    ReceivedDataQueue& m_queue;
    std::atomic<FILE*>& m_file;
    const std::atomic<bool>& m_downloadEnded;
    std::mutex m_validatorMutex;   // guards m_validator
    std::string m_validator;
};

} // namespace Trellick::SDK
