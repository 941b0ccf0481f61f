#pragma once

#include <functional>
#include <string>

#include <QMessageBox>
#include <QString>

class QWidget;

// Folder opening, the preview page and the application's message boxes, shared
// by the main window, the panels and the dialogs.
class ViewUtil
{
public:
    // Opens the folder or file at path (UTF-8) in the desktop's file browser;
    // false when nothing exists there.
    static bool OpenDirectory(const std::string& path);
    // Writes the preview page of the video URL to htmlPath (created or truncated);
    // false when the URL is no http, https or file URL or the file cannot be opened.
    static bool CreatePreviewHtmlFile(const std::string& htmlPath, const std::string& videoUrl);

    // Every box opens where it hides no other box still open (MessageBoxPlacement).
    // A modal box that stays on top, for a question whose answer decides what
    // follows; answers the standard button that closed it.
    static int ShowMessageBox(QWidget* pParent, const QString& text, const QString& title,
                              QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // The same box with a "Don't show again" check box, whose final state goes to *pChecked.
    static void ShowMessageBoxWithCheck(QWidget* pParent, const QString& text, const QString& title,
                                        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                        bool* pChecked,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // The same box (with the check box when withCheck), shown without waiting
    // for the user and without holding the rest of the window: it stays open
    // until answered, then onClosed (when given) reads it and it deletes itself.
    static void OpenMessageBox(QWidget* pParent, const QString& text, const QString& title,
                               QMessageBox::StandardButtons buttons, QMessageBox::Icon icon, bool withCheck,
                               std::function<void(const QMessageBox& box)> onClosed);
    // A box that only informs (one OK), opened on pParent's window as
    // OpenMessageBox opens it: nothing waits for it and it holds nothing. While
    // a box of the same text stands on that window, it is raised instead.
    // From a modal dialog, the box stands over the dialog but belongs to the
    // window below it, where it stays when the dialog closes. Answers the box,
    // which deletes itself once answered.
    static QMessageBox* OpenNotice(QWidget* pParent, const QString& text, const QString& title,
                                   QMessageBox::Icon icon);
    // The box of the text that stands on the window; null when none does.
    static QMessageBox* FindOpenMessageBox(const QWidget& window, const QString& text);
    // Closes the boxes that stand on the window.
    static void CloseMessageBoxes(QWidget& window);
    // The message of a login that the service at serviceUrl refused for its
    // certificate, naming the service's host.
    static QString UntrustedCertificateText(const std::string& serviceUrl);

private:
    // A box to open without waiting, prepared and not yet shown; it deletes
    // itself once answered, after onClosed (when given) read it.
    static QMessageBox& NewOpenBox(QWidget* pParent, const QString& text, const QString& title,
                                   QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                   std::function<void(const QMessageBox& box)> onClosed);
    static void PrepareMessageBox(QMessageBox& box, const QString& text, const QString& title,
                                  QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);
    static void StyleMessageBox(QMessageBox& box);
};
