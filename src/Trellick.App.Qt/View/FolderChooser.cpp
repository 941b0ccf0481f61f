/*
 * Asks for a folder through an installed handler or, without one, the system's directory dialog.
 */
#include "View/FolderChooser.h"

#include <QFileDialog>

FolderChooser::Handler FolderChooser::s_handler;

QString FolderChooser::Choose(QWidget* pParent, const QString& caption)
{
    if (s_handler)
        return s_handler(pParent, caption);
    // Returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(pParent, caption, QString(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::HideNameFilterDetails |
                                                 QFileDialog::DontUseCustomDirectoryIcons);
}

void FolderChooser::SetHandler(Handler handler)
{
    // An empty handler brings the dialog back.
    s_handler = std::move(handler);
}
