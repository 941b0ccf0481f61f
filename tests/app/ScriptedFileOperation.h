#pragma once

#include <atomic>

#include "appfw/io/IFileOperation.h"
#include "comptr.h"

// The real file operations, except that a test can make the removal of a
// directory fail (the tests run as a user that no permission stops). Reference
// counting does nothing: the test owns the object.
class ScriptedFileOperation : public appfw::io::IFileOperation
{
public:
    explicit ScriptedFileOperation(appfw::io::IFileOperation* pReal) : m_pReal(pReal) {}

    HRESULT QueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid != IID_IUnknown && iid != appfw::io::IID_IFileOperation)
            return E_NOINTERFACE;
        *ppOut = static_cast<appfw::io::IFileOperation*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT CreateFile(const char* path) override { return m_pReal->CreateFile(path); }
    HRESULT DeleteFile(const char* path) override { return m_pReal->DeleteFile(path); }
    HRESULT IsExistFile(const char* path) override { return m_pReal->IsExistFile(path); }
    HRESULT CreateDirectory(const char* path) override { return m_pReal->CreateDirectory(path); }
    HRESULT RemoveDirectory(const char* path) override
    {
        return m_failRemoval ? E_FAIL : m_pReal->RemoveDirectory(path);
    }
    HRESULT IsExistDirectory(const char* path) override { return m_pReal->IsExistDirectory(path); }

    std::atomic<bool> m_failRemoval{false};

private:
    ComPtr<appfw::io::IFileOperation> m_pReal;
};
