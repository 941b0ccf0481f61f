#include "logging/FileLogSink.h"

#include <QDir>
#include <QString>
#include <cstdio>

#include "logging/Directory.h"

namespace appfw::logging {

FileLogSink::FileLogSink() : LogSink("FileLogSink")
{
    m_line.reserve(1024);
}

HRESULT FileLogSink::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IFileLogSink)
        return GetInterface(static_cast<IFileLogSink*>(this), ppOut);
    return LogSink::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT FileLogSink::Write(LogLevel level, const DateTime& time, const char* name, const char* message)
{
    return LogSink::Write(level, time, name, message);
}

HRESULT FileLogSink::SetOutputDirectory(const char* directory)
{
    if (directory == nullptr)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_directory = directory;
    return S_OK;
}

HRESULT FileLogSink::SetFileNamePrefix(const char* prefix)
{
    if (prefix == nullptr)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prefix = prefix;
    return S_OK;
}

HRESULT FileLogSink::SetFileExtension(const char* extension)
{
    if (extension == nullptr)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_extension = extension;
    return S_OK;
}

// The directory is made with QDir rather than a shell command, so no name in it
// can change what is run.
HRESULT FileLogSink::Open(const DateTime& time)
{
    const std::string directory =
        m_directory.empty() ? util::Directory::getExcutingDirectory() + "log" : m_directory;
    QDir().mkpath(QString::fromUtf8(directory.c_str()));

    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    std::string extension = ".log";
    if (!m_extension.empty())
        extension = m_extension[0] == '.' ? m_extension : "." + m_extension;

    // Appended, not truncated: sinks of several log managers that start in the
    // same second share the file name, and none may wipe another's lines.
    m_file.open(directory + "/" + m_prefix + stamp + extension, std::ios::out | std::ios::app);
    if (!m_file.is_open())
    {
        m_file.clear();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT FileLogSink::OnWrite(LogLevel level, const DateTime& time, const char* name, const char* message)
{
    if (!m_file.is_open())
    {
        const HRESULT hr = Open(time);
        if (FAILED(hr))
            return hr;
    }
    Format(m_line, level, time, name, message);
    m_line += '\n';
    m_file.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    // Each line reaches the file at once: the lines before a crash or a kill
    // are the ones that tell what happened.
    m_file.flush();
    return S_OK;
}

} // namespace appfw::logging
