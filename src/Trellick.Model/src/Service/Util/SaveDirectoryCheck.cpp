/*
 * Turns the state of a download folder into a model result code. Check tests an existing folder;
 * CheckToCreate first climbs to the nearest existing one and passes that to Check.
 */
#include "Service/Util/SaveDirectoryCheck.h"

#include <QDir>
#include <QFileInfo>

#include "Path.h"
#include "Service/Util/Dirve.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

HRESULT SaveDirectoryCheck::Check(const std::string& root, const std::string& folder)
{
    if (!QFileInfo(QString::fromStdString(root)).isDir())
        return MODEL_E_NO_SAVE_DIRECTORY;
    switch (util::Dirve::getFolderState(folder.c_str()))
    {
    case util::Dirve::FolderState::Writable:
        return S_OK;
    case util::Dirve::FolderState::Missing:
        return MODEL_E_NO_SAVE_DIRECTORY;
    case util::Dirve::FolderState::Full:
        return MODEL_E_STORAGE_LESS;
    default:
        return MODEL_E_INVALID_DIRECTORY;
    }
}

HRESULT SaveDirectoryCheck::CheckToCreate(const std::string& root, const std::string& folder)
{
    QString nearest = QDir::cleanPath(QString::fromStdString(folder));
    const QString top = QDir::cleanPath(QString::fromStdString(root));
    // With root /d and folder /d/a/b, where only /d exists, nearest goes from /d/a/b to /d/a to
    // /d. The added slash keeps /data from counting as below /d.
    while (nearest != top && nearest.startsWith(top + '/') && !QFileInfo(nearest).isDir())
        nearest = QFileInfo(nearest).path();
    return Check(root, util::Path::isInside(root, nearest.toStdString()) ? nearest.toStdString() : root);
}

} // namespace Trellick::Model::Service
