#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QMessageBox>

#include "View/PanelType.h"
#include "appfw/ComTypes.h"
#include "ui_MainWindow.h"

namespace Trellick {
class IAppController;
class IViewController;
}
class DrawerMenu;
class PanelBase;
class QQmlComponent;

// The application's window: a header with the drawer-menu button, the account
// and download-folder summary, the automatic-download summary, the "TopMost"
// and "Minimize" switches and the hold-to-activate start/stop control; the
// title of the shown panel; and the stack of the six panels. It starts and
// stops the downloads, refuses or confirms closing while work runs, and turns
// the services' error codes into messages. GUI thread only.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(Trellick::IViewController* pViewController, QWidget* pParent);
    ~MainWindow() override;

    // Loads the stop control while downloads run, the start control otherwise.
    Q_INVOKABLE void UpdateDownloadButtonState();
    // Opens the message that belongs to the code and returns without waiting
    // for the user; other codes show nothing.
    // toolMessage: a tool's own words, shown in the box of its failure.
    Q_INVOKABLE void SetPopupMessage(HRESULT hr, const QString& toolMessage = QString());
    // Whether a download-stopping message was shown since the downloads last stopped.
    Q_INVOKABLE bool IsPopUped();

    // Shows the panel of the type and its title.
    void SelectPanel(PanelType type);
    // false: the header again from the configuration; true: nothing. The
    // settings panels call it by name after saving new settings.
    Q_INVOKABLE void UpdateData(bool save);
    void UpdateAutoDownloadPeriod();
    void SetCustomFontSize();
    // The message key of a start that failed with the code (context "MainWindow"
    // and "StatusMonitorPanel" alike); null for a code without message.
    static const char* GetStartFailureKey(HRESULT hr);

    // The six panels in PanelType order.
    const std::vector<PanelBase*>& GetPanels() const { return m_panels; }
    PanelBase* GetCurrentPanel() const { return m_pCurrentPanel; }

public slots:
    // The control was held long enough: the start or the stop step follows
    // from the window's event queue, once the control's handler has returned.
    void onDownloadStartButtonActivated();
    void onDownloadStopButtonActivated();

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void InitWidgets();
    void InitEventHandling();
    void FitToScreen();
    void OpenDrawerMenu();
    void ChangeWindowSize(bool mini);
    void SetStaysOnTop(bool onTop);
    void RunStartStep();
    void RunStopStep();
    // Tries the stop (which waits for nothing) again and again while it
    // answers that the service is still stopping, handling everything but
    // user input as it comes between the tries; any other answer ends it.
    // Services may wait for this thread meanwhile.
    static void RepeatStop(const std::function<HRESULT(Trellick::IAppController&)>& stop);

    // Messages of the services' error codes. They stay open without holding
    // the window or the service that reported the error.
    void ShowBlockingMessage(const QString& text, const QString& title, QMessageBox::Icon icon);
    void ShowStorageMessage(bool& suppressed, const QString& text);
    void OpenPopup(const QString& text, const QString& title, QMessageBox::Icon icon);

    Ui::MainWindow ui;
    // Both documents of the start/stop control, compiled by the QML loader's
    // thread while the window opens: a switch then finds them ready instead of
    // waiting on the window's thread for the loader and its disk cache.
    std::vector<std::unique_ptr<QQmlComponent>> m_buttonDocuments;
    Trellick::IViewController* m_pViewController;
    DrawerMenu* m_pDrawerMenu = nullptr;
    std::vector<PanelBase*> m_panels;
    PanelBase* m_pCurrentPanel = nullptr;
    int m_normalHeight = 0;
    bool m_isPopUped = false;
    bool m_isStorageLessDownloadSuppressed = false;
    bool m_isStorageLessTranscodeSuppressed = false;
    bool m_isStorageLessCombineSuppressed = false;
    bool m_isClosed = false;
};
