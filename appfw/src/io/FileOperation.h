/*
 * Separates the public file and directory operations, which share one path check, from the pure
 * hooks that a platform class such as QtFileOperation implements.
 */
#pragma once

#include "appfw/Unknown.h"
#include "appfw/io/IFileOperation.h"

namespace appfw::io {

// Checks the path of every operation and hands it to the matching hook.
class FileOperation : public Unknown, public IFileOperation
{
public:
    explicit FileOperation(const char* name);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    HRESULT CreateFile(const char* path) override;
    HRESULT DeleteFile(const char* path) override;
    HRESULT IsExistFile(const char* path) override;
    HRESULT CreateDirectory(const char* path) override;
    HRESULT RemoveDirectory(const char* path) override;
    HRESULT IsExistDirectory(const char* path) override;

protected:
    // The hooks receive a path with at least one character and need not test it again. Their
    // return codes, S_FALSE included, are what the caller of the public method sees.
    virtual HRESULT OnCreateFile(const char* path) = 0;
    virtual HRESULT OnDeleteFile(const char* path) = 0;
    virtual HRESULT OnIsExistFile(const char* path) = 0;
    virtual HRESULT OnCreateDirectory(const char* path) = 0;
    virtual HRESULT OnRemoveDirectory(const char* path) = 0;
    virtual HRESULT OnIsExistDirectory(const char* path) = 0;

private:
    // Static because the check depends on the path alone and not on any state of the object.
    static HRESULT CheckPath(const char* path);
};

} // namespace appfw::io
