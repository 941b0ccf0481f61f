#include "View/Settings/FolderChooser.h"

#include <QFileDialog>
#include <QWindow>

FolderChooser::Handler FolderChooser::s_handler;

QString FolderChooser::Choose(QWidget* pParent, const QString& caption)
{
    if (s_handler)
        return s_handler(pParent, caption);
    // The dialog is no child of the asking panel, so that the panel's dark
    // style sheet does not reach into it (it would leave names white on white):
    // it keeps the platform's own look. It stays modal, and above the window
    // that asked, also when that window stays on top.
    QFileDialog dialog(nullptr, caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::HideNameFilterDetails |
                      QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (pParent != nullptr)
    {
        dialog.winId();
        dialog.windowHandle()->setTransientParent(pParent->window()->windowHandle());
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void FolderChooser::SetHandler(Handler handler)
{
    s_handler = std::move(handler);
}
