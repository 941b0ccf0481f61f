/*
 * Lets an operation reach its hook only with a path that is neither null nor empty, and returns
 * the hook's code unchanged. The derived class does the work on the file system.
 */
#include "io/FileOperation.h"

namespace appfw::io {

FileOperation::FileOperation(const char* name) : Unknown(name, nullptr) {}

HRESULT FileOperation::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IFileOperation)
        return GetInterface(static_cast<IFileOperation*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

// Null gives E_POINTER and an empty string E_INVALIDARG; null has to be tested first, as the
// second test reads the first character. Whether the path exists is left to the hooks.
HRESULT FileOperation::CheckPath(const char* path)
{
    if (path == nullptr)
        return E_POINTER;
    if (*path == '\0')
        return E_INVALIDARG;
    return S_OK;
}

HRESULT FileOperation::CreateFile(const char* path)
{
    const HRESULT hr = CheckPath(path);
    return FAILED(hr) ? hr : OnCreateFile(path);
}

HRESULT FileOperation::DeleteFile(const char* path)
{
    const HRESULT hr = CheckPath(path);
    return FAILED(hr) ? hr : OnDeleteFile(path);
}

HRESULT FileOperation::IsExistFile(const char* path)
{
    const HRESULT hr = CheckPath(path);
    return FAILED(hr) ? hr : OnIsExistFile(path);
}

HRESULT FileOperation::CreateDirectory(const char* path)
{
    const HRESULT hr = CheckPath(path);
    return FAILED(hr) ? hr : OnCreateDirectory(path);
}

HRESULT FileOperation::RemoveDirectory(const char* path)
{
    const HRESULT hr = CheckPath(path);
    return FAILED(hr) ? hr : OnRemoveDirectory(path);
}

HRESULT FileOperation::IsExistDirectory(const char* path)
{
    const HRESULT hr = CheckPath(path);
    // FAILED does not catch S_FALSE, which QtFileOperation returns when no directory is there, so
    // a caller has to compare with S_OK.
    return FAILED(hr) ? hr : OnIsExistDirectory(path);
}

} // namespace appfw::io
