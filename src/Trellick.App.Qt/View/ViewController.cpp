/*
 * Carries updates from any thread into the main window and its panels. An update looks up its
 * target and passes Deliver both a direct call and the same call as a method name with arguments;
 * Deliver uses the first on the GUI thread and the second, through GuiThreadCall::Run, elsewhere.
 * The caller waits for that call, so arguments may refer to its local variables. AddLog is the
 * exception: it posts its record and does not wait. As long as there is no main window, updates
 * are dropped silently.
 */
#include "View/ViewController.h"

#include <stdexcept>

#include <QDateTime>
#include <QThread>

#include "View/DownloadedList/DownloadMonitorPanel.h"
#include "View/GuiThreadCall.h"
#include "View/Log/LogPanel.h"
#include "View/MainWindow.h"
#include "View/StatusList/StatusMonitorPanel.h"
#include "View/ViewContext.h"
#include "appfw/logging/LoggerHelper.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

// An argument of a marshalled call: its type name as the target declares it and
// the address of the caller's value, which stays valid while the caller waits.
template <class T>
QGenericArgument Arg(const char* typeName, const T& value)
{
    // The address travels without its C++ type, so the compiler cannot check it against the name.
    // T must be exactly the type that typeName stands for; no conversion takes place on the way.
    return QGenericArgument(typeName, &value);
}

} // namespace

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // The window was created without a parent, so no other QObject deletes it.
    delete m_pMainWindow;
}

// Must run on the GUI thread: Qt allows widgets to be created only there, and IsGuiThread later
// takes the window's thread as the GUI thread. A repeated call keeps the existing window and
// answers true.
bool ViewController::Initialize()
{
    if (m_initialized)
        return true;
    m_pMainWindow = new MainWindow(this, nullptr);
    m_pMainWindow->show();
    m_initialized = true;
    return true;
}

// Searches the window's panels for the first one of the given type and returns it as its concrete
// class. Needs an existing window, which is why callers test m_pMainWindow first. The result is a
// reference, so a missing panel is reported by an exception and not by null.
template <class Panel>
Panel& ViewController::FindPanel(PanelType type) const
{
    for (PanelBase* pPanel : m_pMainWindow->GetPanels())
    {
        if (pPanel != nullptr && pPanel->GetPanelType() == type)
        {
            if (auto* pFound = qobject_cast<Panel*>(pPanel))
                return *pFound;
            // The first panel of the type settles the search: if it is not a Panel, the loop ends
            // and the exception below follows.
            break;
        }
    }
    throw std::runtime_error("Not found panel.");
}

bool ViewController::IsGuiThread() const
{
    // The window lives on the GUI thread, the one that created the application.
    return QThread::currentThread() == m_pMainWindow->thread();
}

// Runs one update on the target, in the thread that owns the window. The direct callable and the
// method name with its arguments must describe the same call, since which of them runs depends
// only on the calling thread. A new update has to be checked on both paths: the compiler sees
// mistakes in the callable but not in the strings.
template <class Target, class Direct>
void ViewController::Deliver(Target& target, Direct direct, const char* method, QGenericArgument a0,
                             QGenericArgument a1, QGenericArgument a2, QGenericArgument a3, QGenericArgument a4,
                             QGenericArgument a5) const
{
    // On the GUI thread the call is made at once; waiting there for the GUI thread to take up a
    // queued call would never end.
    if (IsGuiThread())
        direct(target);
    else
        Invoke(target, method, a0, a1, a2, a3, a4, a5);
}

void ViewController::Invoke(QObject& target, const char* method, QGenericArgument a0, QGenericArgument a1,
                            QGenericArgument a2, QGenericArgument a3, QGenericArgument a4, QGenericArgument a5) const
{
    // Qt matches the method by name and normalised type names only: a name that
    // differs from the declaration makes the call do nothing, which is a fault
    // of this class, so it is reported.
    if (!GuiThreadCall::Run(target, method, a0, a1, a2, a3, a4, a5))
    {
        // The record may come back to AddLog, but that method does not go through Invoke, so a
        // failure here cannot set off a chain of further reports.
        LOG_ERROR(ViewContext::GetLogger(), "Failed to call the view update. : Target=%s, Method=%s",
                  target.metaObject()->className(), method);
    }
}

// Common start of a reload for both lists. NotifyUpdateFinish with the same panel type must
// follow, since it is what enables the controls again.
template <class Panel>
void ViewController::NotifyUpdateStart(PanelType type)
{
    if (m_pMainWindow == nullptr)
        return;
    // One lookup and one thread test for both calls: the controls are locked
    // before the list is emptied.
    Panel& panel = FindPanel<Panel>(type);
    const bool enable = false;
    if (IsGuiThread())
    {
        panel.SetUpdateEnable(enable);
        panel.ClearShotList();
        return;
    }
    // Two separate calls, each waited for, so the lock is in place before the clearing begins. The
    // GUI thread may handle other events between them, which is why the order matters.
    Invoke(panel, "SetUpdateEnable", Arg("bool", enable));
    Invoke(panel, "ClearShotList");
}

// Counterpart of NotifyUpdateStart: enables the controls and leaves the rows as they are.
template <class Panel>
void ViewController::NotifyUpdateFinish(PanelType type)
{
    if (m_pMainWindow == nullptr)
        return;
    const bool enable = true;
    Deliver(FindPanel<Panel>(type), [enable](Panel& panel) { panel.SetUpdateEnable(enable); }, "SetUpdateEnable",
            Arg("bool", enable));
}

void ViewController::UpdateDownloadState()
{
    if (m_pMainWindow == nullptr)
        return;
    // The window itself is the target here, so no panel is looked up.
    Deliver(*m_pMainWindow, [](MainWindow& window) { window.UpdateDownloadButtonState(); },
            "UpdateDownloadButtonState");
}

void ViewController::SetTotalShotCount(int count)
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [count](StatusMonitorPanel& panel) { panel.SetTotalShotCount(count); }, "SetTotalShotCount",
            Arg("int", count));
}

// Both monitor panels get the path, the status monitor first. The parameter is this call's own
// copy and outlives both deliveries, so the callables can hold it by reference.
void ViewController::SetDriveStoragePath(std::string path)
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [&path](StatusMonitorPanel& panel) { panel.SetDriveStoragePath(path); }, "SetDriveStoragePath",
            Arg("const std::string", path));
    Deliver(FindPanel<DownloadMonitorPanel>(PanelType::DownloadedList),
            [&path](DownloadMonitorPanel& panel) { panel.SetDriveStoragePath(path); }, "SetDriveStoragePath",
            Arg("const std::string", path));
}

void ViewController::ResetShotListPage()
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [](StatusMonitorPanel& panel) { panel.ResetShotListPage(); }, "ResetShotListPage");
}

void ViewController::AddShot(const ShotInfo& shot)
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [&shot](StatusMonitorPanel& panel) { panel.AddShot(shot); }, "AddShot", Arg("const ShotInfo&", shot));
}

void ViewController::AddShot(const std::vector<ShotInfo>& shots)
{
    if (m_pMainWindow == nullptr)
        return;
    // AddShot is overloaded in the panel. On the marshalled path the type name alone selects the
    // version, here the one for a whole vector.
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [&shots](StatusMonitorPanel& panel) { panel.AddShot(shots); }, "AddShot",
            Arg("const std::vector<ShotInfo>&", shots));
}

void ViewController::ClearShotList()
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [](StatusMonitorPanel& panel) { panel.ClearShotList(); }, "ClearShotList");
}

void ViewController::NotifyShotListUpdateStart()
{
    NotifyUpdateStart<StatusMonitorPanel>(PanelType::StatusMonitor);
}

// The number handed in is not used; finishing only enables the controls.
void ViewController::NotifyShotListUpdateFinish(int)
{
    NotifyUpdateFinish<StatusMonitorPanel>(PanelType::StatusMonitor);
}

void ViewController::SetShotStatus(int shotNumber, ShotStatus status)
{
    if (m_pMainWindow == nullptr)
        return;
    // Type names are matched as text, so each must be spelled as the panel declares it, with or
    // without the namespace: ShotStatus is qualified here, while ShotInfo in AddShot is not.
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [=](StatusMonitorPanel& panel) { panel.SetShotStatus(shotNumber, status); }, "SetShotStatus",
            Arg("int", shotNumber), Arg("Trellick::ShotStatus", status));
}

void ViewController::GetShotStatus(int shotNumber, ShotStatus& status)
{
    // Without a window the caller's status stays as it was, so the caller should give it a value
    // before asking.
    if (m_pMainWindow == nullptr)
        return;
    // The reference itself goes to the panel, which writes into the caller's variable.
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [shotNumber, &status](StatusMonitorPanel& panel) { panel.GetShotStatus(shotNumber, status); },
            "GetShotStatus", Arg("int", shotNumber), Arg("Trellick::ShotStatus&", status));
}

void ViewController::SetShotPublished(int shotNumber, bool published)
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [=](StatusMonitorPanel& panel) { panel.SetShotPublished(shotNumber, published); }, "SetShotPublished",
            Arg("int", shotNumber), Arg("bool", published));
}

void ViewController::SetShotDownloadProgress(int shotNumber, int totalClips, int downloadedClips, float progress,
                                             int speed, int remainTime)
{
    if (m_pMainWindow == nullptr)
        return;
    // The six arguments fill all the places that Deliver and Invoke offer. Their order must follow
    // the panel's declaration: most of them are int, so if totalClips and downloadedClips were
    // swapped, the call would still match and show wrong figures.
    Deliver(
        FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
        [=](StatusMonitorPanel& panel) {
            panel.SetShotDownloadProgress(shotNumber, totalClips, downloadedClips, progress, speed, remainTime);
        },
        "SetShotDownloadProgress", Arg("int", shotNumber), Arg("int", totalClips), Arg("int", downloadedClips),
        Arg("float", progress), Arg("int", speed), Arg("int", remainTime));
}

void ViewController::SetShotDownloadReason(int shotNumber, std::string text)
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [shotNumber, &text](StatusMonitorPanel& panel) { panel.SetShotDownloadReason(shotNumber, text); },
            "SetShotDownloadReason", Arg("int", shotNumber), Arg("const std::string", text));
}

void ViewController::UpdateShotMetadata(int shotNumber, const Trellick::ShotMetadata& metadata)
{
    if (m_pMainWindow == nullptr)
        return;
    // The type name separates this overload, which takes a ShotMetadata, from the one below, which
    // takes a ShotMetadataUpdateInfo.
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [shotNumber, &metadata](StatusMonitorPanel& panel) { panel.UpdateShotMetadata(shotNumber, metadata); },
            "UpdateShotMetadata", Arg("int", shotNumber), Arg("const ShotMetadata&", metadata));
}

void ViewController::UpdateShotMetadata(int shotNumber, const Trellick::ShotMetadataUpdateInfo& info)
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [shotNumber, &info](StatusMonitorPanel& panel) { panel.UpdateShotMetadata(shotNumber, info); },
            "UpdateShotMetadata", Arg("int", shotNumber), Arg("const ShotMetadataUpdateInfo&", info));
}

void ViewController::UpdateShotThumbnail(int shotNumber, const char* path)
{
    if (m_pMainWindow == nullptr)
        return;
    // Only the pointer is handed over, not the characters, so the caller's string must stay valid
    // until this call returns.
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [shotNumber, path](StatusMonitorPanel& panel) { panel.UpdateShotThumbnail(shotNumber, path); },
            "UpdateShotThumbnail", Arg("int", shotNumber), Arg("const char*", path));
}

void ViewController::SetRefreshState(bool refresh)
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [refresh](StatusMonitorPanel& panel) { panel.SetRefreshState(refresh); }, "SetRefreshState",
            Arg("bool", refresh));
}

void ViewController::SetForceDLButtonEnable(bool enable)
{
    if (m_pMainWindow == nullptr)
        return;
    // The panel's method has a longer name than this one. The string must carry the panel's name,
    // or the call from another thread finds nothing.
    Deliver(FindPanel<StatusMonitorPanel>(PanelType::StatusMonitor),
            [enable](StatusMonitorPanel& panel) { panel.SetForceDownloadButtonEnable(enable); },
            "SetForceDownloadButtonEnable", Arg("bool", enable));
}

void ViewController::SetDownloadShotList(std::vector<ShotInfo> shots)
{
    if (m_pMainWindow == nullptr)
        return;
    // The panel takes the rows out of this vector (the call waits for it).
    std::vector<ShotInfo>* pShots = &shots;
    // The vector is this call's own parameter, so emptying it does not touch the caller's list. A
    // pointer is passed so that the panel can take the rows over instead of copying them. Arg
    // receives the address of pShots itself, because the declared parameter type is the pointer.
    Deliver(FindPanel<DownloadMonitorPanel>(PanelType::DownloadedList),
            [pShots](DownloadMonitorPanel& panel) { panel.TakeShotList(pShots); }, "TakeShotList",
            Arg("std::vector<ShotInfo>*", pShots));
}

void ViewController::ClearDownloadShotList()
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<DownloadMonitorPanel>(PanelType::DownloadedList),
            [](DownloadMonitorPanel& panel) { panel.ClearShotList(); }, "ClearShotList");
}

void ViewController::AddDownloadShot(const ShotInfo& shot)
{
    if (m_pMainWindow == nullptr)
        return;
    Deliver(FindPanel<DownloadMonitorPanel>(PanelType::DownloadedList),
            [&shot](DownloadMonitorPanel& panel) { panel.AddShot(shot); }, "AddShot", Arg("const ShotInfo&", shot));
}

void ViewController::SetDownloadShotStatus(long long shotId, ShotStatus status, bool combined, bool transcoded)
{
    if (m_pMainWindow == nullptr)
        return;
    // Gives the value the exact type named below. On some platforms int64_t is long, which C++
    // treats as a type distinct from long long even at the same size.
    const int64_t shotID = shotId;
    Deliver(
        FindPanel<DownloadMonitorPanel>(PanelType::DownloadedList),
        [=](DownloadMonitorPanel& panel) { panel.SetShotStatus(shotID, status, combined, transcoded); },
        "SetShotStatus", Arg("int64_t", shotID), Arg("Trellick::ShotStatus", status), Arg("bool", combined),
        Arg("bool", transcoded));
}

void ViewController::NotifyDownloadShotListUpdateStart()
{
    NotifyUpdateStart<DownloadMonitorPanel>(PanelType::DownloadedList);
}

// As with the status list, the number is ignored.
void ViewController::NotifyDownloadShotListUpdateFinish(int)
{
    NotifyUpdateFinish<DownloadMonitorPanel>(PanelType::DownloadedList);
}

// Turns a log record into Qt values and passes it to the log panel. On the panel's own thread
// AutoConnection runs addLog at once; from another thread the call is queued. The texts are
// converted to QString first, so source and content need not outlive this call, and int, QDateTime
// and QString are types Qt can already copy into a queued call.
void ViewController::AddLog(appfw::logging::LogLevel level, const appfw::logging::DateTime& time,
                            const char* source, const char* content)
{
    if (m_pMainWindow == nullptr)
        return;
    const QDateTime timestamp(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second),
                              Qt::LocalTime);
    // Throws if the window has no log panel, as with the other lookups.
    LogPanel& panel = FindPanel<LogPanel>(PanelType::Log);
    // Posted, never waited for. A failure is not logged: the record would come
    // straight back here.
    QMetaObject::invokeMethod(&panel, "addLog", Qt::AutoConnection, Q_ARG(int, static_cast<int>(level)),
                              Q_ARG(QDateTime, timestamp), Q_ARG(QString, QString::fromUtf8(source)),
                              Q_ARG(QString, QString::fromUtf8(content)));
}

void ViewController::SetPopupMessage(int hr)
{
    if (m_pMainWindow == nullptr)
        return;
    // The window opens the message and returns: the reporting service goes on
    // while the box waits for the user.
    const HRESULT code = hr;
    // Arg needs a variable of type HRESULT, and that need not be int: on Windows it is long. The
    // copy into code does that conversion.
    Deliver(*m_pMainWindow, [code](MainWindow& window) { window.SetPopupMessage(code); }, "SetPopupMessage",
            Arg("HRESULT", code));
}

void ViewController::SetToolFailureMessage(int hr, const std::string& toolMessage)
{
    if (m_pMainWindow == nullptr)
        return;
    const HRESULT code = hr;
    // Decoded from UTF-8. The callable refers to this local, which lasts until Deliver returns.
    const QString words = QString::fromStdString(toolMessage);
    // The second argument selects the SetPopupMessage overload that also takes the tool's words;
    // with the code alone, the one used by SetPopupMessage above would match.
    Deliver(*m_pMainWindow, [code, &words](MainWindow& window) { window.SetPopupMessage(code, words); },
            "SetPopupMessage", Arg("HRESULT", code), Arg("QString", words));
}
