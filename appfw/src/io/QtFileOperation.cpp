#include "io/QtFileOperation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace appfw::io {

namespace {

// Whether anything is at the path; a symbolic link counts even when it dangles.
bool Exists(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

} // namespace

QtFileOperation::QtFileOperation() : FileOperation("QtFileOperation") {}

HRESULT QtFileOperation::OnCreateFile(const char* path)
{
    const QString name = QString::fromUtf8(path);
    if (Exists(QFileInfo(name)))
        return S_FALSE;
    QFile file(name);
    if (!file.open(QIODevice::ReadWrite))
        return E_FAIL;
    file.close();
    return S_OK;
}

HRESULT QtFileOperation::OnDeleteFile(const char* path)
{
    const QString name = QString::fromUtf8(path);
    if (!Exists(QFileInfo(name)))
        return S_FALSE;
    return QFile::remove(name) ? S_OK : E_FAIL;
}

HRESULT QtFileOperation::OnIsExistFile(const char* path)
{
    return Exists(QFileInfo(QString::fromUtf8(path))) ? S_OK : E_FAIL;
}

HRESULT QtFileOperation::OnCreateDirectory(const char* path)
{
    const QString name = QString::fromUtf8(path);
    if (Exists(QFileInfo(name)))
        return S_FALSE;
    return QDir().mkpath(name) ? S_OK : E_FAIL;
}

HRESULT QtFileOperation::OnRemoveDirectory(const char* path)
{
    const QString name = QString::fromUtf8(path);
    const QFileInfo info(name);
    if (!info.isDir())
        return S_FALSE;
    // A link to a directory is removed itself; what it points to is not ours.
    if (info.isSymLink())
        return QFile::remove(name) ? S_OK : E_FAIL;
    return QDir(name).removeRecursively() ? S_OK : E_FAIL;
}

HRESULT QtFileOperation::OnIsExistDirectory(const char* path)
{
    return QFileInfo(QString::fromUtf8(path)).isDir() ? S_OK : S_FALSE;
}

} // namespace appfw::io
