/*
 * Opens paths on the desktop, writes the preview page and builds message boxes in two ways. The
 * blocking calls keep the box on the stack, run it with MessageBoxRunner::Run and read the answer
 * afterwards. The others create it on the heap in NewOpenBox, show it with MessageBoxRunner::Open
 * and get the answer in its finished handler, which also deletes it. Nothing is stored here: boxes
 * still open are found again among the direct children of their window.
 */
#include "View/ViewUtil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include "View/Dialogs/MessageBoxRunner.h"
#include "View/Dialogs/PlacedMessageBox.h"
#include "View/PreviewPage.h"
#include "View/UrlOpener.h"

// True means that the path exists and was handed to the opener; what the opener makes of it is not
// reported.
bool ViewUtil::OpenDirectory(const std::string& path)
{
    const QString localPath = QString::fromStdString(path);
    if (path.empty() || !QFileInfo::exists(localPath))
        return false;
    // A URL made from the path as a whole: '#', '?' or '%' in a folder name stay part of the path.
    UrlOpener::Open(QUrl::fromLocalFile(localPath));
    return true;
}

bool ViewUtil::CreatePreviewHtmlFile(const std::string& htmlPath, const std::string& videoUrl)
{
    QByteArray page;
    // Rendered before the file is opened, because opening truncates it: a refused URL leaves an
    // earlier page untouched.
    if (!PreviewPage::Render(videoUrl, page))
        return false;
    QFile file(QString::fromStdString(htmlPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(page);
    return true;
}

int ViewUtil::ShowMessageBox(QWidget* pParent, const QString& text, const QString& title,
                             QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                             QMessageBox::StandardButton defaultButton)
{
    PlacedMessageBox box(pParent);
    PrepareMessageBox(box, text, title, buttons, icon);
    // With NoButton the choice of the default button is left to QMessageBox.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    StyleMessageBox(box);
    return MessageBoxRunner::Run(box);
}

void ViewUtil::ShowMessageBoxWithCheck(QWidget* pParent, const QString& text, const QString& title,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                       bool* pChecked, QMessageBox::StandardButton defaultButton)
{
    PlacedMessageBox box(pParent);
    PrepareMessageBox(box, text, title, buttons, icon);
    // The message box takes ownership of the check box, so it is deleted together with the box on
    // the stack.
    box.setCheckBox(new QCheckBox(QCoreApplication::translate("Common", "Don't show again")));
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    StyleMessageBox(box);
    MessageBoxRunner::Run(box);
    // The state is copied whichever button closed the box, and must be read here, before the box
    // and its check box go out of scope.
    if (pChecked != nullptr)
        *pChecked = box.checkBox()->isChecked();
}

void ViewUtil::OpenMessageBox(QWidget* pParent, const QString& text, const QString& title,
                              QMessageBox::StandardButtons buttons, QMessageBox::Icon icon, bool withCheck,
                              std::function<void(const QMessageBox& box)> onClosed)
{
    QMessageBox& box = NewOpenBox(pParent, text, title, buttons, icon, std::move(onClosed));
    // Added after NewOpenBox has styled the box but before it is shown; onClosed can read the
    // state through the box's checkBox().
    if (withCheck)
        box.setCheckBox(new QCheckBox(QCoreApplication::translate("Common", "Don't show again")));
    MessageBoxRunner::Open(box);
}

QMessageBox* ViewUtil::OpenNotice(QWidget* pParent, const QString& text, const QString& title,
                                  QMessageBox::Icon icon)
{
    QWidget* pWindow = pParent != nullptr ? pParent->window() : nullptr;
    // A modal dialog holds the window below it. Its box stands over the
    // dialog, and so is answered while the dialog stands, but belongs to the
    // window below: it stays where it stands when the dialog closes.
    QWindow* pOver = nullptr;
    // A modal dialog without a parent, or without a native window yet, fails this test, and the
    // box then belongs to the dialog itself.
    if (pWindow != nullptr && pWindow->isModal() && pWindow->windowHandle() != nullptr &&
        pWindow->parentWidget() != nullptr)
    {
        pOver = pWindow->windowHandle();
        // This steps down one level only: from a dialog opened on another dialog, the box belongs
        // to that other dialog, not to the main window.
        pWindow = pWindow->parentWidget()->window();
    }
    // One box per message: the same cause again while its box stands adds none.
    if (QMessageBox* pOpen = pWindow != nullptr ? FindOpenMessageBox(*pWindow, text) : nullptr)
    {
        pOpen->raise();
        return pOpen;
    }
    QMessageBox& box = NewOpenBox(pWindow, text, title, QMessageBox::Ok, icon, nullptr);
    if (pOver != nullptr)
    {
        // Asking for winId creates the native window of a box not yet shown; until then
        // windowHandle() would be null. The transient parent affects stacking only, while the
        // widget parent, which owns the box, stays the window below.
        box.winId();
        box.windowHandle()->setTransientParent(pOver);
    }
    MessageBoxRunner::Open(box);
    return &box;
}

QMessageBox* ViewUtil::FindOpenMessageBox(const QWidget& window, const QString& text)
{
    for (QMessageBox* pBox : window.findChildren<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly))
    {
        // An answered box is hidden but remains a child until its deferred deletion runs; without
        // the visibility test it could be returned here and the new message would never appear.
        if (pBox->isVisible() && pBox->text() == text)
            return pBox;
    }
    return nullptr;
}

void ViewUtil::CloseMessageBoxes(QWidget& window)
{
    // The loop runs over a list made beforehand, and closed boxes are deleted later from the event
    // loop, so closing one does not disturb the iteration.
    for (QMessageBox* pBox : window.findChildren<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly))
    {
        if (pBox->isVisible())
            pBox->close();
    }
}

QMessageBox& ViewUtil::NewOpenBox(QWidget* pParent, const QString& text, const QString& title,
                                  QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                                  std::function<void(const QMessageBox& box)> onClosed)
{
    auto* pBox = new PlacedMessageBox(pParent);
    PrepareMessageBox(*pBox, text, title, buttons, icon);
    StyleMessageBox(*pBox);
    // onClosed comes first because it reads the box. The deletion is deferred because the handler
    // runs inside a signal of that same box.
    QObject::connect(pBox, &QDialog::finished, pBox, [pBox, onClosed = std::move(onClosed)]() {
        if (onClosed)
            onClosed(*pBox);
        pBox->deleteLater();
    });
    return *pBox;
}

void ViewUtil::PrepareMessageBox(QMessageBox& box, const QString& text, const QString& title,
                                 QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    box.setText(text);
    // Changing a window flag hides a visible widget, so the box has to be prepared before it is
    // shown.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setWindowTitle(title);
    box.setStandardButtons(buttons);
    box.setIcon(icon);
}

void ViewUtil::StyleMessageBox(QMessageBox& box)
{
    // The table holds the untranslated keys and the lookup runs for each box, so a language change
    // reaches the next box.
    static const struct
    {
        QMessageBox::StandardButton button;
        const char* key;
    } texts[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "Cancel"},
        {QMessageBox::Yes, "Yes"},
        {QMessageBox::No, "No"},
    };
    for (const auto& text : texts)
    {
        // A null button means the box was made without it; buttons outside the table keep Qt's own
        // text.
        if (QAbstractButton* pButton = box.button(text.button))
            pButton->setText(QCoreApplication::translate("Common", text.key));
    }
    box.setStyleSheet("QMessageBox { background-color: #000 } QMessageBox QLabel{ color: #FFFFFF}");
}

QString ViewUtil::UntrustedCertificateText(const std::string& serviceUrl)
{
    // Only the host is inserted, without scheme, port or path. A URL without a scheme parses as a
    // path and yields an empty host.
    return QCoreApplication::translate("Common", "LoginCertificateErrorMsg")
        .arg(QUrl(QString::fromStdString(serviceUrl)).host());
}
