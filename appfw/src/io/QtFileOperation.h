#pragma once

#include "io/FileOperation.h"

namespace appfw::io {

// File operations on Qt's file and directory classes. Relative paths are
// relative to the process's current directory.
class QtFileOperation : public FileOperation
{
public:
    QtFileOperation();

protected:
    HRESULT OnCreateFile(const char* path) override;
    HRESULT OnDeleteFile(const char* path) override;
    HRESULT OnIsExistFile(const char* path) override;
    HRESULT OnCreateDirectory(const char* path) override;
    HRESULT OnRemoveDirectory(const char* path) override;
    HRESULT OnIsExistDirectory(const char* path) override;
};

} // namespace appfw::io
