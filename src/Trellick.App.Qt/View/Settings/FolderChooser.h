#pragma once

#include <functional>

#include <QString>

class QWidget;

// The one way the views ask the user for a folder. The program shows the
// platform's directory dialog; tests install a handler that answers instead,
// so that no modal dialog opens.
class FolderChooser
{
public:
    // Given the parent and the dialog's caption; answers the chosen folder, empty when cancelled.
    using Handler = std::function<QString(QWidget* pParent, const QString& caption)>;

    static QString Choose(QWidget* pParent, const QString& caption);
    // Installs a handler in place of the dialog; an empty one restores the dialog.
    static void SetHandler(Handler handler);

private:
    static Handler s_handler;
};
