#pragma once

#include "sys/ChildProcess.h"
#include "sys/ProcessOperation.h"

namespace appfw::sys {

// Runs programs one after the other on one Qt process object. Destroying the
// object kills a program that still runs; a program ends as well with the
// thread that started it and with this program (see ChildProcess).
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
    ChildProcess m_process;
};

} // namespace appfw::sys
