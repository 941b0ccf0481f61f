#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "FileDownloader/DownloadFileWriter.h"
#include "FileDownloader/FileDownloaderLog.h"
#include "appfw/AppFrameworkException.h"

namespace Trellick::SDK {

using appfw::AppFrameworkException;

namespace {

// How long an idle writer sleeps at most: whatever it waits for wakes it.
constexpr auto kIdleWait = std::chrono::seconds(5);
// How often the writer makes sure that the file it writes is still the one at its path.
constexpr auto kFileCheckPeriod = std::chrono::milliseconds(500);

} // namespace

DownloadFileWriter::DownloadFileWriter(appfw::logging::LoggerHelper& log, DownloadState& state, ReceivedDataQueue& queue,
                                       std::atomic<FILE*>& file, const std::atomic<bool>& downloadEnded)
    : m_log(log), m_state(state), m_queue(queue), m_file(file), m_downloadEnded(downloadEnded)
{
}

std::string DownloadFileWriter::Validator()
{
    std::lock_guard<std::mutex> lock(m_validatorMutex);
    return m_validator;
}

void DownloadFileWriter::SetValidator(const std::string& validator)
{
    std::lock_guard<std::mutex> lock(m_validatorMutex);
    m_validator = validator;
}

void DownloadFileWriter::Run(const std::string& filePath)
{
    FILEDOWNLOADER_LOG_INFO(m_log, "Start write file thread : FileName=%s", filePath.c_str());
    Clock::time_point writerStart = Clock::now();
    Clock::time_point lastFileCheck = writerStart;
    long long speedBase = m_state.StartPosition();
    bool failed = false;
    bool seenStop = false;

    for (;;)
    {
        // The status first: a status of 3 read before the queue is found empty
        // proves that every chunk has been written. Likewise the end of the
        // download thread, read before the status, proves that nothing more comes.
        const bool downloadEnded = m_downloadEnded;
        FileDownloadStatus status = m_state.Status();
        ReceivedDataQueue::Item chunk;
        while (m_queue.Take(chunk))
        {
            const bool stop = m_state.IsStopRequested();
            if (stop && !seenStop)
                m_state.MarkStopped();
            seenStop = stop;
            if (status == FileDownloadStatus::Failed)
                failed = true;
            FILE* pFile = m_file;
            if (chunk.data == nullptr)
            {
                // A cut takes away bytes that are no part of the file (those of
                // an answer that ignored the range, or of another version): it
                // is made after a stop or a failed download too, so that the
                // file keeps only its own first bytes. A failed write has
                // emptied the queue already.
                bool cutDone = true;
                if (chunk.truncateTo >= 0)
                {
                    cutDone = TruncateFile(pFile, chunk.truncateTo, filePath);
                    failed = !cutDone || failed;
                    writerStart = Clock::now();
                    speedBase = chunk.truncateTo;
                }
                // The validator names the bytes in the file only once they are its.
                if (chunk.setsValidator && cutDone)
                    SetValidator(chunk.validator);
            }
            else if (!stop && !failed)
            {
                failed = !WriteChunk(pFile, chunk, filePath, writerStart, speedBase);
            }
            m_queue.GiveBack(chunk);
            status = m_state.Status();
        }

        if (status == FileDownloadStatus::Received)
        {
            FinishFile(filePath);
            break;
        }
        // A cut may still follow from the download thread until it has ended.
        if ((status == FileDownloadStatus::Stopped || status == FileDownloadStatus::Failed) && downloadEnded)
            break;

        FILE* pFile = m_file;
        if (pFile != nullptr && !failed && !m_state.IsStopRequested() && Clock::now() - lastFileCheck >= kFileCheckPeriod)
        {
            lastFileCheck = Clock::now();
            if (!IsFileInPlace(pFile, filePath))
            {
                FILEDOWNLOADER_LOG_ERROR(m_log, "The file was removed while downloading : FileName=%s",
                                         filePath.c_str());
                FailWrite(filePath);
            }
        }
        // Data, the end of the download thread and a stop wake the writer.
        m_queue.WaitForItem(kIdleWait);
    }

    FILE* pFile = m_file.exchange(nullptr);
    if (pFile != nullptr)
        std::fclose(pFile);
    if (m_queue.IsStopped())
        CountWrittenBytes(filePath);
    FILEDOWNLOADER_LOG_INFO(m_log, "End write file thread : FileName=%s", filePath.c_str());
}

bool DownloadFileWriter::WriteChunk(FILE* pFile, const ReceivedDataQueue::Item& chunk, const std::string& filePath,
                                Clock::time_point writerStart, long long speedBase)
{
    // The stream is unbuffered: what fwrite took is in the file, also the
    // first part of a piece that a full disk cut short. That part counts
    // before the failure shows, so that a caller who sees the failure
    // records what the file holds.
    const size_t written =
        pFile != nullptr ? std::fwrite(chunk.data.get(), 1, static_cast<size_t>(chunk.size), pFile) : 0;
    if (written != static_cast<size_t>(chunk.size))
    {
        FILEDOWNLOADER_LOG_ERROR(m_log, "Failed to fwrite : ret=%lld", static_cast<long long>(written));
        m_state.AddWritten(static_cast<long long>(written));
        FailWrite(filePath);
        return false;
    }

    const long long elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - writerStart).count();
    m_state.RecordWritten(static_cast<long long>(chunk.size), elapsedMs, speedBase);
    return true;
}

bool DownloadFileWriter::TruncateFile(FILE* pFile, long long length, const std::string& filePath)
{
    if (pFile == nullptr || std::fflush(pFile) != 0 || ::ftruncate(::fileno(pFile), static_cast<off_t>(length)) != 0 ||
        ::fseeko(pFile, static_cast<off_t>(length), SEEK_SET) != 0)
    {
        FILEDOWNLOADER_LOG_ERROR(m_log, "Failed to cut the file back : Length=%lld, FileName=%s", length,
                                 filePath.c_str());
        FailWrite(filePath);
        return false;
    }
    m_state.SetWritten(length);
    return true;
}

void DownloadFileWriter::FinishFile(const std::string& filePath)
{
    // Completed means every byte is on disk and the file is closed: a failing
    // flush or close (a full disk) and a file removed meanwhile are failures.
    // A file of no bytes had no body byte to make it: it is made now.
    FILE* pFile = m_file.exchange(nullptr);
    if (pFile == nullptr)
        pFile = std::fopen(filePath.c_str(), "wb");
    bool written = pFile != nullptr;
    if (pFile != nullptr)
    {
        written = std::fflush(pFile) == 0 && IsFileInPlace(pFile, filePath);
        written = std::fclose(pFile) == 0 && written;
    }
    if (!written)
    {
        FILEDOWNLOADER_LOG_ERROR(m_log, "Failed to write file : FileName=%s", filePath.c_str());
        FailWrite(filePath);
        return;
    }
    m_state.CompleteIfReceived();
}

// After a failed write or cut the file holds what it holds: its size is
// what was written.
void DownloadFileWriter::CountWrittenBytes(const std::string& filePath)
{
    struct stat file;
    if (::stat(filePath.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return;
    m_state.SetWritten(static_cast<long long>(file.st_size));
}

void DownloadFileWriter::FailWrite(const std::string& filePath)
{
    m_queue.Stop();
    m_state.Fail(AFW_E_FILE_ACCESS,
         AppFrameworkException::FormatMessage("Failed to write file : FileName=%s", filePath.c_str()));
}

bool DownloadFileWriter::IsFileInPlace(FILE* pFile, const std::string& filePath)
{
    struct stat opened;
    struct stat named;
    if (::fstat(::fileno(pFile), &opened) != 0 || opened.st_nlink == 0)
        return false;
    if (::stat(filePath.c_str(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace Trellick::SDK
