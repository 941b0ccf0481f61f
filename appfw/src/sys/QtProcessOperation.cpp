#include "sys/QtProcessOperation.h"

#include <QStringList>

#include "util/String.h"

namespace appfw::sys {

namespace {

// A killed program ends at once unless the system holds it (a hung disk or
// mount): the caller then goes on instead of waiting with it.
constexpr int kKilledEndMs = 10000;

} // namespace

QtProcessOperation::QtProcessOperation() : ProcessOperation("QtProcessOperation") {}

HRESULT QtProcessOperation::OnStartProcess(const char* program, const char** arguments, int count)
{
    if (m_process.state() != QProcess::NotRunning)
        return S_FALSE;
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString::fromUtf8(arguments[i]));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing is ever written to the program: a program that reads its input
    // (ffmpeg asking whether to overwrite) must see its end, not wait forever.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.start(QString::fromUtf8(program), list, QIODevice::ReadOnly);
    return S_OK;
}

HRESULT QtProcessOperation::OnKillProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return S_FALSE;
    m_process.kill();
    return m_process.waitForFinished(kKilledEndMs) ? S_OK : AFW_E_TIMEOUT;
}

HRESULT QtProcessOperation::OnGetProcessID(long long& id)
{
    id = m_process.processId();
    return S_OK;
}

HRESULT QtProcessOperation::OnGetProcessExitCode(int& code)
{
    code = m_process.exitCode();
    return S_OK;
}

HRESULT QtProcessOperation::OnGetProcessErrorOutPut(std::vector<std::string>& lines)
{
    // Without an event loop, output reaches the buffer (and a starting program
    // becomes a running one) only while waiting: take what the program has
    // written so far without blocking. Once only, so that a program that
    // writes without pause cannot keep the call from returning.
    if (m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(0);
    for (;;)
    {
        const QByteArray chunk = m_process.readAll();
        if (chunk.isEmpty())
            break;
        for (std::string& line : util::String::split(chunk.toStdString(), "\n"))
            lines.push_back(std::move(line));
    }
    return S_OK;
}

HRESULT QtProcessOperation::OnWaitForProcessFinished(int milliseconds)
{
    if (m_process.state() == QProcess::NotRunning)
        return S_OK;
    if (m_process.waitForFinished(milliseconds < 0 ? -1 : milliseconds))
        return S_OK;
    // A program that could not be started has ended as well.
    return m_process.state() == QProcess::NotRunning ? S_OK : AFW_E_TIMEOUT;
}

} // namespace appfw::sys
