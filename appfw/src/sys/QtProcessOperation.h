#pragma once

#include <QProcess>

#include "sys/ProcessOperation.h"

namespace appfw::sys {

// Runs programs one after the other on one Qt process object. Destroying the
// object kills a program that still runs.
class QtProcessOperation : public ProcessOperation
{
public:
    QtProcessOperation();

protected:
    HRESULT OnStartProcess(const char* program, const char** arguments, int count) override;
    HRESULT OnKillProcess() override;
    HRESULT OnGetProcessID(long long& id) override;
    HRESULT OnGetProcessExitCode(int& code) override;
    HRESULT OnGetProcessErrorOutPut(std::vector<std::string>& lines) override;
    HRESULT OnWaitForProcessFinished(int milliseconds) override;

private:
    QProcess m_process;
};

} // namespace appfw::sys
