/*
 * Builds the main window, switches between its panels and turns the user's start, stop and close
 * requests into calls to the application controller. Starts and stops are posted to the event
 * queue, so they run after the control that asked for them has returned. A stop is polled while
 * this thread keeps delivering the calls that the stopping service may wait for. The header shows
 * values read from the configuration, and the start/stop control is reloaded from the controller's
 * running state. Closing goes through the same polling before the event is accepted.
 */
#include "View/MainWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include "Application.h"
#include "Controller/IAppController.h"
#include "Settings/Config.h"
#include "Trellick/Model/ModelResult.h"
#include "View/DownloadedList/DownloadMonitorPanel.h"
#include "View/DrawerMenu.h"
#include "View/Log/LogPanel.h"
#include "View/Settings/AppSettingPanel.h"
#include "View/Settings/NetworkSettingPanel.h"
#include "View/StatusList/StatusMonitorPanel.h"
#include "View/SupportInfoPanel.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "View/WidgetUtil.h"
#include "View/Widgets/QuickWidgetScene.h"
#include "View/Widgets/WheelGuard.h"

namespace {

using appfw::config::ConfigurationHelper;

const char kStartButton[] = "qrc:/View/DownloadStartButton.qml";
const char kStopButton[] = "qrc:/View/DownloadStopButton.qml";
// Time between two tries of a stop from the window.
constexpr int kStopTryEveryMs = 200;
const char kNoDate[] = "----/--/--";

// SelectPanel reads this with the PanelType value minus 1, so the keys must stay in the order of
// the enum, whose first value has to be 1.
const char* const kPanelTitleKeys[] = {
    "PanelTitle.StatusMonitor", "PanelTitle.DownloadedList", "PanelTitle.ApplicationSetting",
    "PanelTitle.NetworkSetting", "PanelTitle.SupportInfo",   "PanelTitle.Log",
};

// The scroll bars of the panels' areas, dark like those of the panels' lists.
const char kPanelScrollBarStyle[] =
    "QScrollBar { background-color: #1A1A1A; border: 1px solid #333333; }"
    "QScrollBar:vertical { width: 16px; }"
    "QScrollBar:horizontal { height: 16px; }"
    "QScrollBar::handle { background-color: #808080; border-radius: 6px; }"
    "QScrollBar::handle:vertical { min-height: 24px; }"
    "QScrollBar::handle:horizontal { min-width: 24px; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }";

// The panel in an area of the stack that scrolls while the window is smaller
// than the panel's layout needs, so that no panel is ever squeezed below its
// minimum size and cut; the wheel scrolls it past its settings.
QScrollArea* NewPanelArea(PanelBase& panel, QWidget& stack)
{
    auto* pArea = new QScrollArea(&stack);
    pArea->setObjectName(panel.objectName() + "Area");
    pArea->setFrameShape(QFrame::NoFrame);
    // The panel grows with the area, and scroll bars appear once the area is smaller than the
    // panel's minimum size.
    pArea->setWidgetResizable(true);
    pArea->verticalScrollBar()->setStyleSheet(kPanelScrollBarStyle);
    pArea->horizontalScrollBar()->setStyleSheet(kPanelScrollBarStyle);
    pArea->setWidget(&panel);
    // The window's black shows through, as it did around the panel alone.
    pArea->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which turns the panel's automatic background filling on.
    panel.setAutoFillBackground(false);
    return pArea;
}

QString CommonText(const char* key)
{
    return QCoreApplication::translate("Common", key);
}

// The date of the key as "yyyy/MM/dd" when its switch is on and it is one; "----/--/--" otherwise.
QString ConfiguredDate(appfw::config::IConfiguration* pConfiguration, const char* enabledKey, const char* dateKey)
{
    if (!ConfigurationHelper::GetValue<bool>(pConfiguration, enabledKey))
        return kNoDate;
    // Text that does not match the format, or names an impossible day such as April 31, gives an
    // invalid date and so ends as dashes.
    const QDate date = QDate::fromString(
        QString::fromStdString(ConfigurationHelper::GetValue<std::string>(pConfiguration, dateKey)), "yyyy/MM/dd");
    return date.isValid() ? date.toString("yyyy/MM/dd") : QString(kNoDate);
}

} // namespace

// The form must exist before the other steps touch its widgets. FitToScreen comes before the
// height is stored, so that leaving the mini size later restores the fitted height and not the
// design height.
MainWindow::MainWindow(Trellick::IViewController* pViewController, QWidget* pParent)
    : QMainWindow(pParent)
    , m_pViewController(pViewController)
{
    WheelGuard::Install();
    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);
    InitWidgets();
    SetCustomFontSize();
    InitEventHandling();
    UpdateData(false);
    FitToScreen();
    m_normalHeight = height();
}

MainWindow::~MainWindow()
{
    // The form's widgets are still alive here, as the base class deletes child widgets after this
    // body. A panel deleted below removes itself from its scroll area, so it is not deleted a
    // second time with the stack.
    QuickWidgetScene::Release(*ui.downloadButtonWidget);
    delete m_pDrawerMenu;
    for (PanelBase* pPanel : m_panels)
        delete pPanel;
}

void MainWindow::InitWidgets()
{
    setWindowTitle(Application::GetAppTitle() + " Ver." + Application::GetAppVersion());
    UpdateDownloadButtonState();
    for (const char* document : {kStartButton, kStopButton})
        m_buttonDocuments.push_back(std::make_unique<QQmlComponent>(ui.downloadButtonWidget->engine(),
                                                                     QUrl(document), QQmlComponent::Asynchronous));

    // SelectPanel uses a panel's position in this list as its page index in the stack, so the
    // areas must be added in the same order and nothing else may be inserted before them.
    m_panels = {
        new StatusMonitorPanel(m_pViewController, ui.stackedWidget),
        new DownloadMonitorPanel(m_pViewController, ui.stackedWidget),
        new AppSettingPanel(m_pViewController, ui.stackedWidget),
        new NetworkSettingPanel(m_pViewController, ui.stackedWidget),
        new SupportInfoPanel(m_pViewController, ui.stackedWidget),
        new LogPanel(m_pViewController, ui.stackedWidget),
    };
    for (PanelBase* pPanel : m_panels)
        ui.stackedWidget->addWidget(NewPanelArea(*pPanel, *ui.stackedWidget));
    SelectPanel(PanelType::StatusMonitor);
}

void MainWindow::FitToScreen()
{
    // A small screen, or a desktop whose dpi scales the window, has fewer
    // logical pixels than the window's design size: the window takes what the
    // screen has free.
    const QScreen* pScreen = screen();
    if (pScreen == nullptr)
        return;
    // Logical sizes are rounded: 1366 pixels at a scale of 1.5 are given as
    // 911, which would be 1367 pixels again.
    const qreal scale = pScreen->devicePixelRatio();
    // Rounding down twice gives a logical size whose physical size fits. For 911 at a scale of
    // 1.5: 911 * 1.5 = 1366.5, down to 1366; 1366 / 1.5 = 910.67, down to 910, which is 1365
    // physical pixels.
    const QSize available = pScreen->availableGeometry().size();
    const QSize whole(qFloor(qFloor(available.width() * scale) / scale),
                      qFloor(qFloor(available.height() * scale) / scale));
    // The window can shrink here but not grow, since boundedTo takes the smaller value of each
    // dimension.
    resize(size().boundedTo(whole));
}

// The constructor calls this after SetFormFontSizes, so these two sizes are the last ones set.
void MainWindow::SetCustomFontSize()
{
    WidgetUtil::SetFontSize(*ui.userIdValueLabel, 15);
    WidgetUtil::SetFontSize(*ui.panelTitleLabel, 11);
}

void MainWindow::InitEventHandling()
{
    connect(ui.menuButton, &QPushButton::clicked, this, [this]() { OpenDrawerMenu(); });
    // The clicked signal comes from the user's action; setting a check box from code does not emit
    // it.
    connect(ui.topMostCheckBox, &QCheckBox::clicked, this, [this](bool checked) { SetStaysOnTop(checked); });
    connect(ui.minimizeCheckBox, &QCheckBox::clicked, this, [this](bool checked) { ChangeWindowSize(checked); });
}

void MainWindow::UpdateDownloadButtonState()
{
    // Without a controller the downloads count as stopped and the start control is loaded.
    Trellick::IAppController* pController = ViewContext::GetAppController();
    const bool running = pController != nullptr && pController->IsDownloadRunning();
    // A new document replaces the previous one together with its connection.
    ui.downloadButtonWidget->setSource(QUrl(running ? kStopButton : kStartButton));
    ui.downloadButtonWidget->show();
    QQuickItem* pRoot = ui.downloadButtonWidget->rootObject();
    if (QObject* pButton = pRoot != nullptr ? pRoot->findChild<QObject*>("delayButton") : nullptr)
    {
        // The signal is declared in QML, so it is connected by name at run time. Renaming either
        // slot or the QML signal breaks the control without a compiler error.
        connect(pButton, SIGNAL(activated()), this,
                running ? SLOT(onDownloadStopButtonActivated()) : SLOT(onDownloadStartButtonActivated()));
    }
    // ShowBlockingMessage silences further messages while this flag is set and downloads run.
    // Clearing it once they have stopped lets the first error of the next run show its message and
    // stop the downloads again.
    if (!running)
        m_isPopUped = false;
}

bool MainWindow::IsPopUped()
{
    return m_isPopUped;
}

// An unknown type leaves the current panel as it is. Selecting the panel already shown deactivates
// and activates it again. The current panel is set before OnActivated, so code called from there
// already sees the new one.
void MainWindow::SelectPanel(PanelType type)
{
    const auto found = std::find_if(m_panels.begin(), m_panels.end(),
                                    [type](const PanelBase* pPanel) { return pPanel->GetPanelType() == type; });
    if (found == m_panels.end())
        return;
    if (m_pCurrentPanel != nullptr)
        m_pCurrentPanel->OnDeactivated();
    m_pCurrentPanel = *found;
    m_pCurrentPanel->OnActivated();
    ui.stackedWidget->setCurrentIndex(static_cast<int>(found - m_panels.begin()));
    ui.panelTitleLabel->setText(tr(kPanelTitleKeys[static_cast<int>(type) - 1]));
}

void MainWindow::UpdateData(bool save)
{
    if (save)
        return;
    appfw::config::IConfiguration* pConfiguration = Trellick::Configuration::Config::Target.Get();
    const struct
    {
        QLabel* pLabel;
        const char* key;
    } rows[] = {
        {ui.serverUrlValueLabel, "Network.Zephrant.URL"},
        {ui.userIdValueLabel, "Network.Zephrant.UserID"},
        {ui.downloadFolderValueLabel, "Local.Download.DirectoryPath"},
    };
    // An empty setting is shown as "---", so its row does not look blank.
    for (const auto& row : rows)
    {
        const std::string value = ConfigurationHelper::GetValue<std::string>(pConfiguration, row.key);
        row.pLabel->setText(value.empty() ? QString("---") : QString::fromStdString(value));
    }
    UpdateAutoDownloadPeriod();
}

void MainWindow::UpdateAutoDownloadPeriod()
{
    appfw::config::IConfiguration* pConfiguration = Trellick::Configuration::Config::Target.Get();
    const bool enabled = ConfigurationHelper::GetValue<bool>(pConfiguration, "Local.AutoDownload.IsEnabled");
    ui.autoDownloadRangeLabel->setText(tr("AutoDownloadState") + " : " + CommonText(enabled ? "ON" : "OFF"));
    if (!enabled)
    {
        ui.autoDownloadRangeValueLabel->setText(QString());
        return;
    }
    // A translation may leave this word empty or as a mere space; stripping the spaces and adding
    // one back just when text remains avoids a double gap. With both date switches off, the
    // untranslated keys give "AutoDownloadPeriod : From ----/--/-- To ----/--/--".
    QString from = tr("From");
    from.remove(' ');
    if (!from.isEmpty())
        from += ' ';
    ui.autoDownloadRangeValueLabel->setText(
        tr("AutoDownloadPeriod") + " : " + from +
        ConfiguredDate(pConfiguration, "Local.AutoDownload.IsStartDateEnabled", "Local.AutoDownload.StartDate") +
        " " + tr("To") + " " +
        ConfiguredDate(pConfiguration, "Local.AutoDownload.IsEndDateEnabled", "Local.AutoDownload.EndDate"));
}

void MainWindow::OpenDrawerMenu()
{
    // One menu exists at a time: the pointer is set until the menu reports that it has closed.
    if (m_pDrawerMenu != nullptr)
        return;
    DrawerMenu* pMenu = new DrawerMenu(m_pViewController, this);
    m_pDrawerMenu = pMenu;
    connect(pMenu, &DrawerMenu::closed, pMenu, [this, pMenu]() {
        // The menu is still emitting its signal at this point, so it must not be deleted directly.
        // The pointer is cleared at once, which allows a new menu before the old one is gone.
        pMenu->deleteLater();
        m_pDrawerMenu = nullptr;
    });
    const struct
    {
        void (DrawerMenu::*signal)();
        PanelType type;
    } entries[] = {
        {&DrawerMenu::statusMonitorSelected, PanelType::StatusMonitor},
        {&DrawerMenu::downloadedListSelected, PanelType::DownloadedList},
        {&DrawerMenu::appSettingSelected, PanelType::ApplicationSetting},
        {&DrawerMenu::networkSettingSelected, PanelType::NetworkSetting},
        {&DrawerMenu::supportInfoSelected, PanelType::SupportInfo},
        {&DrawerMenu::logSelected, PanelType::Log},
    };
    for (const auto& entry : entries)
    {
        // The lambda keeps its own copy of the type, because the local table no longer exists when
        // the user picks an entry.
        const PanelType type = entry.type;
        connect(pMenu, entry.signal, pMenu, [this, type]() { SelectPanel(type); });
    }
    pMenu->show(m_pCurrentPanel != nullptr ? m_pCurrentPanel->GetPanelType() : PanelType::StatusMonitor);
}

void MainWindow::SetStaysOnTop(bool onTop)
{
    // The flags are set on the native window, which is null until it has been created.
    // QWidget::setWindowFlags would hide the widget and require showing it again.
    QWindow* pWindow = windowHandle();
    if (pWindow == nullptr)
        return;
    pWindow->setWindowState(Qt::WindowNoState);
    pWindow->setFlag(Qt::MaximizeUsingFullscreenGeometryHint, false);
    pWindow->setFlag(Qt::WindowStaysOnTopHint, onTop);
    pWindow->setFlag(Qt::CustomizeWindowHint, true);
}

// Folds the window down to its header or restores the full height, keeping the width. With a
// header 120 high and a window 700 high, folding stores 700 and caps the height at 120; unfolding
// lifts the cap and returns to 700.
void MainWindow::ChangeWindowSize(bool mini)
{
    QWindow* pWindow = windowHandle();
    if (pWindow != nullptr)
    {
        pWindow->setWindowState(Qt::WindowNoState);
        pWindow->setFlag(Qt::MaximizeUsingFullscreenGeometryHint, false);
        pWindow->setFlag(Qt::CustomizeWindowHint, true);
    }
    // Gives the change to the normal window state up to 50 ms to arrive, since the width and
    // height are read next.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    const int width = this->width();
    QWidget* const body[] = {ui.panelTitleLabel, ui.stackedWidget, ui.separateLine, ui.menuButton};
    if (mini)
    {
        // The height must be taken before the cap below, or the header's height would be stored as
        // the one to restore.
        m_normalHeight = height();
        const int height = ui.topArea->height();
        setMaximumHeight(height);
        if (pWindow != nullptr)
        {
            pWindow->setMinimumSize(QSize(width, 0));
            pWindow->resize(width, height);
        }
        // Hidden widgets drop out of the layout, so their minimum heights no longer hold the
        // window open.
        for (QWidget* pWidget : body)
            pWidget->hide();
        return;
    }
    if (pWindow != nullptr)
    {
        pWindow->setMinimumSize(QSize(0, 0));
        pWindow->resize(width, m_normalHeight);
    }
    setMaximumHeight(QWIDGETSIZE_MAX);
    for (QWidget* pWidget : body)
        pWidget->show();
    // QWidget::resize is held to the maximum height, so this call has to come after the cap is
    // lifted.
    resize(width, m_normalHeight);
}

// Codes outside this list give null, and RunStartStep then opens no message.
const char* MainWindow::GetStartFailureKey(HRESULT hr)
{
    switch (hr)
    {
    case MODEL_E_NETWORK_SETTINGS:
        return "AutoDownloadNetworkSettingErrorMsg";
    case MODEL_E_SETTINGS:
        return "AutoDownloadAppSettingErrorMsg";
    case MODEL_E_INVALID_DIRECTORY:
        return "AutoDownloadInvalidDirErrorMsg";
    case MODEL_E_DIRECTORY_IN_USE:
        return "AutoDownloadDirInUseErrorMsg";
    default:
        return nullptr;
    }
}

void MainWindow::onDownloadStartButtonActivated()
{
    QMetaObject::invokeMethod(this, [this]() { RunStartStep(); }, Qt::QueuedConnection);
}

void MainWindow::onDownloadStopButtonActivated()
{
    // The stop step processes events while it waits, and a posted UpdateDownloadButtonState among
    // them may replace the document that holds the button. Queuing the step makes sure the
    // button's own handler is no longer running.
    QMetaObject::invokeMethod(this, [this]() { RunStopStep(); }, Qt::QueuedConnection);
}

void MainWindow::RunStartStep()
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    // Success: the controller brings the control up to date once the downloads run.
    const HRESULT hr = pController->StartDownloadManager();
    if (!FAILED(hr))
        return;
    // Left standing like the services' messages: it holds neither the window
    // nor the OK of the boxes already up.
    if (const char* key = GetStartFailureKey(hr))
        OpenPopup(tr(key), CommonText("Error"), QMessageBox::Critical);
    // Posted after each failed start, with or without a message: loading the start document again
    // replaces the control that was just activated with a fresh one.
    QMetaObject::invokeMethod(this, "UpdateDownloadButtonState", Qt::QueuedConnection);
}

void MainWindow::RunStopStep()
{
    // The argument 0 makes each try return at once, leaving the waiting to RepeatStop. Any failure
    // other than the timeout also ends the tries and is not reported here.
    RepeatStop([](Trellick::IAppController& controller) { return controller.StopDownloadManager(0); });
}

void MainWindow::RepeatStop(const std::function<HRESULT(Trellick::IAppController&)>& stop)
{
    for (;;)
    {
        // The controller is fetched again for each try, because the events handled in between may
        // have changed it. A service that needs 500 ms is asked at about 0, 200, 400 and 600 ms,
        // and the fourth answer ends the loop.
        Trellick::IAppController* pController = ViewContext::GetAppController();
        if (pController == nullptr || stop(*pController) != MODEL_E_TIMEOUT)
            return;
        // Until the next try, the view updates that the stopping service waits
        // for are run as they come, not one per try: a service that reports
        // thousands of shots on its way out is not held a try for each. The
        // steps run from the window's event queue: calls that services queued
        // before the step started are delivered explicitly, since the nested
        // event loop counts them as already seen. The wait ends with the
        // timer's own event, whatever else comes or not.
        QTimer nextTry;
        nextTry.setSingleShot(true);
        nextTry.setTimerType(Qt::PreciseTimer);
        nextTry.start(kStopTryEveryMs);
        // The timer has no handler: a single-shot timer turns inactive when it fires, and that is
        // what ends this wait.
        while (nextTry.isActive())
        {
            QCoreApplication::sendPostedEvents();
            // Clicks and keys stay queued until later, so the user cannot start, stop or close
            // from inside this loop. Posted calls do run here. Waiting for events keeps the loop
            // from spinning, and the running timer guarantees a wake-up.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        }
    }
}

// Running downloads refuse the close outright, while combining or transcoding asks first. An
// ignored event leaves the window open with its services untouched.
void MainWindow::closeEvent(QCloseEvent* pEvent)
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController != nullptr && pController->IsDownloadRunning())
    {
        OpenPopup(tr("DownloadRunningCloseErrorMsg"), CommonText("Error"), QMessageBox::Critical);
        pEvent->ignore();
        return;
    }
    // The box appears just when one of the two jobs runs. Its default is No, and any answer but
    // Yes keeps the window open.
    if (pController != nullptr && (pController->IsCombineRunning() || pController->IsTranscodeRunning()) &&
        ViewUtil::ShowMessageBox(this, tr("StopCombineAndTranscodeConfirmMsg"), CommonText("Confirmation"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon,
                                 QMessageBox::No) != QMessageBox::Yes)
    {
        pEvent->ignore();
        return;
    }
    // Both managers are stopped even when neither has work, one after the other, and the window
    // stays open until each gives an answer other than the timeout.
    RepeatStop([](Trellick::IAppController& controller) { return controller.StopProxyCombineManager(0); });
    RepeatStop([](Trellick::IAppController& controller) { return controller.StopProxyTranscodeManager(0); });
    // The messages go with the window.
    m_isClosed = true;
    // This also closes messages opened by errors that were reported during the two stops. The flag
    // set before it makes SetPopupMessage drop the ones that come later.
    ViewUtil::CloseMessageBoxes(*this);
    pEvent->accept();
}
