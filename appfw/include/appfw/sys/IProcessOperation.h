#pragma once

#include <string>
#include <vector>

#include "appfw/IUnknown.h"

namespace appfw::sys {

inline constexpr GUID IID_IProcessOperation = {0xBB4D1D14, 0xF8A3, 0x4097, {0x86, 0xFD, 0xA5, 0xB7, 0x30, 0x75, 0xB7, 0x52}};
inline constexpr GUID CLSID_QtProcessOperation = {0x6AFF4DC4, 0xBB50, 0x4621, {0x8F, 0xC1, 0x1F, 0xFD, 0xD4, 0xD3, 0x8D, 0x95}};

// Runs one external program at a time (never through a shell) and reads what
// it prints on its standard output and standard error, merged. The program's
// standard input is empty. Texts are UTF-8. An object is used by the thread
// that created it. A program never outlives the thread that started it, nor
// this program however it ends (killed included): it is killed with them.
struct IProcessOperation : public IUnknown
{
    // One argument, or none when argument is null.
    virtual HRESULT StartProcess(const char* program, const char* argument) = 0;
    virtual HRESULT StartProcess(const char* program, const char** arguments, int count) = 0;
    // Kills the running program and waits until it has ended; AFW_E_TIMEOUT
    // when the system still holds it after 10 s.
    virtual HRESULT KillProcess() = 0;
    virtual HRESULT GetProcessID(long long* pId) = 0;
    virtual HRESULT GetProcessExitCode(int* pCode) = 0;
    // The non-empty output lines not read so far.
    virtual HRESULT GetProcessErrorOutPut(std::vector<std::string>* pLines) = 0;
    // AFW_E_TIMEOUT when the program still runs after the time; negative waits without limit.
    virtual HRESULT WaitForProcessFinished(int milliseconds) = 0;
};

} // namespace appfw::sys
