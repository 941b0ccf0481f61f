/*
 * Each public call checks its pointers, resets its output where it has one, and ends in a hook
 * that the derived class supplies. The hook's result goes back to the caller unchanged.
 */
#include "sys/ProcessOperation.h"

namespace appfw::sys {

ProcessOperation::ProcessOperation(const char* name) : Unknown(name, nullptr) {}

HRESULT ProcessOperation::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IProcessOperation)
        return GetInterface(static_cast<IProcessOperation*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT ProcessOperation::StartProcess(const char* program, const char* argument)
{
    // The parameter's own address serves as an array of one, valid only during this call. A null
    // argument means no arguments at all.
    return StartProcess(program, argument != nullptr ? &argument : nullptr, argument != nullptr ? 1 : 0);
}

HRESULT ProcessOperation::StartProcess(const char* program, const char** arguments, int count)
{
    if (program == nullptr)
        return E_POINTER;
    if (*program == '\0')
        return E_INVALIDARG;
    // A null array with a count of 3, or an array with a count of -1, both become null and 0, so
    // the hook can loop up to count without checks.
    if (arguments == nullptr || count <= 0)
        return OnStartProcess(program, nullptr, 0);
    return OnStartProcess(program, arguments, count);
}

HRESULT ProcessOperation::KillProcess()
{
    return OnKillProcess();
}

HRESULT ProcessOperation::GetProcessID(long long* pId)
{
    if (pId == nullptr)
        return E_POINTER;
    *pId = 0;
    return OnGetProcessID(*pId);
}

HRESULT ProcessOperation::GetProcessExitCode(int* pCode)
{
    if (pCode == nullptr)
        return E_POINTER;
    *pCode = 0;
    return OnGetProcessExitCode(*pCode);
}

HRESULT ProcessOperation::GetProcessErrorOutPut(std::vector<std::string>* pLines)
{
    if (pLines == nullptr)
        return E_POINTER;
    pLines->clear();
    return OnGetProcessErrorOutPut(*pLines);
}

HRESULT ProcessOperation::WaitForProcessFinished(int milliseconds)
{
    return OnWaitForProcessFinished(milliseconds);
}

} // namespace appfw::sys
