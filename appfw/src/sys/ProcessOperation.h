/*
 * Divides a process operation into public methods that validate and protected hooks that do the
 * work, so that an implementation overrides the hooks and need not repeat the checks.
 */
#pragma once

#include "appfw/Unknown.h"
#include "appfw/sys/IProcessOperation.h"

namespace appfw::sys {

// Checks the arguments of every operation and hands them to the matching hook.
class ProcessOperation : public Unknown, public IProcessOperation
{
public:
    explicit ProcessOperation(const char* name);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // A shorthand for the array form below; both reach the same hook.
    HRESULT StartProcess(const char* program, const char* argument) override;
    HRESULT StartProcess(const char* program, const char** arguments, int count) override;
    HRESULT KillProcess() override;
    // The output is set to 0 before the hook runs, so it is defined even when the hook fails.
    HRESULT GetProcessID(long long* pId) override;
    HRESULT GetProcessExitCode(int* pCode) override;
    HRESULT GetProcessErrorOutPut(std::vector<std::string>* pLines) override;
    HRESULT WaitForProcessFinished(int milliseconds) override;

protected:
    // arguments is null when count is 0.
    virtual HRESULT OnStartProcess(const char* program, const char** arguments, int count) = 0;
    virtual HRESULT OnKillProcess() = 0;
    virtual HRESULT OnGetProcessID(long long& id) = 0;
    virtual HRESULT OnGetProcessExitCode(int& code) = 0;
    virtual HRESULT OnGetProcessErrorOutPut(std::vector<std::string>& lines) = 0;
    // milliseconds comes straight from the caller, so the implementation has to deal with negative
    // values.
    virtual HRESULT OnWaitForProcessFinished(int milliseconds) = 0;
};

} // namespace appfw::sys
