// The status monitor panel's actions on the selected shots: download, forced
// download, suspension, preview, the download folder, the metadata dialog, the
// large thumbnail, dragging files out and the enabling of the action buttons.
#include "View/StatusList/StatusMonitorPanel.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>

#include "Controller/IAppController.h"
#include "View/Dialogs/MetaDataEditDialog.h"
#include "View/MainWindow.h"
#include "View/PreviewPage.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "View/WidgetUtil.h"
#include "appfw/logging/LoggerHelper.h"

namespace {

using Trellick::ShotStatus;

// Looks the text up in the shared "Common" context, whereas tr would search the panel's own.
QString CommonText(const char* key)
{
    return QCoreApplication::translate("Common", key);
}

} // namespace

void StatusMonitorPanel::InitActionWidgets()
{
    m_contextMenu = new QMenu(this);
    // The order is fixed: InitActionHandling takes the folder action at position 0 and the
    // metadata action at position 1.
    m_contextMenu->addAction(tr("ContextMenu.OpenFolder"));
    m_contextMenu->addAction(tr("ContextMenu.EditMetadata"));
    // The table calls back into the panel for file paths, so they are gathered when a drag needs
    // them and not on each selection.
    ui.tblShot->m_dragFilesProvider = [this](QStringList& paths) { ListDragFiles(paths); };
}

void StatusMonitorPanel::InitActionHandling()
{
    // The connection belongs to the table's present selection model. Giving the table another
    // model would create a new one and leave this handler behind.
    connect(ui.tblShot->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this]() { DisplayLargeShotThumbnail(WidgetUtil::GetTopRow(*ui.tblShot)); });
    connect(ui.btDL, &QPushButton::clicked, this, [this]() { StartShotDownload(GetSelectedRows(), true); });
    connect(ui.btForceDL, &QPushButton::clicked, this, [this]() { StartShotDownload(GetSelectedRows(), false); });
    connect(ui.btPause, &QPushButton::clicked, this, [this]() { SuspendShotDownload(GetSelectedRows()); });
    connect(ui.btPlay, &QPushButton::clicked, this, [this]() {
        const QList<QModelIndex> rows = GetSelectedRows();
        // Several rows may be selected, but only the first in the list is previewed.
        if (!rows.isEmpty())
            PreviewShot(rows.front().row());
    });
    // Status Mode turns off three buttons here. Force download is left out because its state also
    // depends on the selection; the methods that enable it test the check box themselves.
    connect(ui.chkStatusMode, &QCheckBox::clicked, this, [this](bool checked) {
        for (QPushButton* pButton : {ui.btDL, ui.btPause, ui.btPlay})
            pButton->setEnabled(!checked);
    });
    // With no current cell the row is -1, which GetRowShot turns into null, so nothing opens.
    connect(ui.tblShot, &QAbstractItemView::doubleClicked, this,
            [this]() { PreviewShot(ui.tblShot->currentIndex().row()); });
    connect(ui.tblShot, &QAbstractItemView::pressed, this, [this]() { UpdateForceDownloadButton(); });
    connect(ui.tblShot, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // The menu needs a selected row and a current row that holds a shot, so it does not open
        // on the blank row.
        if (WidgetUtil::GetTopRow(*ui.tblShot) >= 0 && GetRowShot(ui.tblShot->currentIndex().row()) != nullptr)
            m_contextMenu->popup(ui.tblShot->viewport()->mapToGlobal(position));
    });
    const QList<QAction*> actions = m_contextMenu->actions();
    connect(actions[0], &QAction::triggered, this,
            [this]() { OpenDownloadDirectory(WidgetUtil::GetTopRow(*ui.tblShot)); });
    connect(actions[1], &QAction::triggered, this, [this]() { EditShotMetadata(WidgetUtil::GetTopRow(*ui.tblShot)); });
}

QList<QModelIndex> StatusMonitorPanel::GetSelectedRows() const
{
    // One index in column 0 for each row that is selected across all its columns, so a row is not
    // listed once per cell.
    return ui.tblShot->selectionModel()->selectedRows(0);
}

const StatusMonitorPanel::ShotInfo* StatusMonitorPanel::GetRowShot(int row) const
{
    // The bound is rowCount(), as the blank row counts as a row here; the test for it follows.
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    // The cast selects the const overload of GetShot. In a const method m_model still points to a
    // non-const model, so the other overload would be taken.
    const ShotInfo& shot = static_cast<const ShotListModel*>(m_model)->GetShot(row);
    return ShotListModel::IsDummy(shot) ? nullptr : &shot;
}

// Requests each selected shot in turn. One that is refused does not stop the rest.
void StatusMonitorPanel::StartShotDownload(const QList<QModelIndex>& rows, bool normal)
{
    LOG_INFO(ViewContext::GetLogger(), normal ? "Download button clicked." : "Force download button clicked.");
    // No is the default answer, so closing or confirming by habit does not start a forced
    // download.
    if (!normal && ViewUtil::ShowMessageBox(this, tr("ForceDownloadConfirmMsg"), CommonText("Confirmation"),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon,
                                            QMessageBox::No) != QMessageBox::Yes)
        return;
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;

    bool messageShown = false;
    for (const QModelIndex& index : rows)
    {
        // Copied first: a request may update the panel.
        const ShotInfo* pShot = GetRowShot(index.row());
        if (pShot == nullptr)
            continue;
        const int shotNumber = pShot->ShotNumber;
        HRESULT hr = S_OK;
        if (normal)
        {
            hr = pController->DownloadShot(shotNumber, true);
        }
        else
        {
            // Forcing applies only to shots in Error, and only once per shot until SetShotStatus
            // reports something other than Requested. A second click meanwhile passes over it.
            if (pShot->Status != ShotStatus::Error || m_forceRequestedShots.count(shotNumber) != 0)
                continue;
            // Inserted before the call: if a status arriving during the call erased the number,
            // inserting it afterwards would lock the shot again.
            m_forceRequestedShots.insert(shotNumber);
            hr = pController->DownloadShot(shotNumber, false);
            // A refused request waits for no status: the shot may be forced again.
            if (FAILED(hr))
                m_forceRequestedShots.erase(shotNumber);
        }
        if (!FAILED(hr))
            continue;
        const char* key = MainWindow::GetStartFailureKey(hr);
        // One notice serves the whole selection: if five shots fail, the first failure that has a
        // text is shown and the others stay silent. The flag is set before the notice opens.
        if (key != nullptr && !messageShown)
        {
            messageShown = true;
            ViewUtil::OpenNotice(this, tr(key), CommonText("Error"), QMessageBox::Critical);
        }
        // Queued, so the window updates its buttons from the event loop and not in the middle of
        // this loop.
        if (MainWindow* pWindow = GetMainWindow())
            QMetaObject::invokeMethod(pWindow, "UpdateDownloadButtonState", Qt::QueuedConnection);
    }
}

void StatusMonitorPanel::SuspendShotDownload(const QList<QModelIndex>& rows)
{
    LOG_INFO(ViewContext::GetLogger(), "Download suspend button clicked.");
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    for (const QModelIndex& index : rows)
    {
        const ShotInfo* pShot = GetRowShot(index.row());
        // Only a shot that is waiting or downloading has something to suspend; the others in the
        // selection are passed over.
        if (pShot != nullptr && (pShot->Status == ShotStatus::Requested || pShot->Status == ShotStatus::Downloading))
            pController->SuspendShotDownload(pShot->ShotNumber);
    }
}

void StatusMonitorPanel::PreviewShot(int row)
{
    const ShotInfo* pShot = GetRowShot(row);
    // Without a stream address there is nothing to play, so the click has no effect.
    if (pShot == nullptr || pShot->Metadata.StreamURL.empty())
        return;
    LOG_INFO(ViewContext::GetLogger(), "Shot preview button clicked.");
    // The page is named after the sanitised clip ID inside the temporary directory.
    PreviewPage::Show(ViewContext::GetTempDirectory(), pShot->GlobalClipID, pShot->Metadata.StreamURL);
}

void StatusMonitorPanel::OpenDownloadDirectory(int row)
{
    const ShotInfo* pShot = GetRowShot(row);
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pShot == nullptr || pController == nullptr)
        return;
    // Both values are copied before the controller is called, so the rest of the method does not
    // depend on the row's record.
    const int shotNumber = pShot->ShotNumber;
    const std::string shotDirectory = pShot->ShotDirectory;
    std::string path;
    // The folder given by the controller comes first, then the one stored in the record, and the
    // error notice appears when neither exists. Any result other than S_OK, even another success
    // code, leads to the stored folder.
    if (pController->GetDownloadedDirPath(shotNumber, path) == S_OK)
        ViewUtil::OpenDirectory(path);
    else if (!shotDirectory.empty())
        ViewUtil::OpenDirectory(shotDirectory);
    else
        ViewUtil::OpenNotice(this, tr("CannotOpenDirectoryErrorMsg"), CommonText("Error"), QMessageBox::Critical);
}

void StatusMonitorPanel::EditShotMetadata(int row)
{
    const ShotInfo* pShot = GetRowShot(row);
    if (pShot == nullptr)
        return;
    // The dialog gets the number and not the record. exec runs its own event loop, in which rows
    // may change, and pShot is not used after this point.
    MetaDataEditDialog dialog(pShot->ShotNumber, this);
    dialog.exec();
}

// Accepts the -1 that stands for no selection: the range is tested before GetShot is called, and
// the picture is cleared.
void StatusMonitorPanel::DisplayLargeShotThumbnail(int row)
{
    // A shot without a thumbnail file shows none.
    if (row >= 0 && row < m_model->rowCount() && !m_model->GetShot(row).ThumbnailPath.empty())
        WidgetUtil::SetImage(*ui.lblShotThumbnail, m_model->GetShot(row).ThumbnailPath);
    else
        ui.lblShotThumbnail->setPixmap(QPixmap());
}

void StatusMonitorPanel::ListDragFiles(QStringList& paths) const
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    // Collects the files of all selected shots into one list, in the order of the selection.
    for (const QModelIndex& index : GetSelectedRows())
    {
        const ShotInfo* pShot = GetRowShot(index.row());
        if (pShot == nullptr)
            continue;
        std::vector<std::string> files;
        pController->GetDownloadedClipFiles(pShot->ShotNumber, files);
        for (const std::string& file : files)
        {
            const QString path = QString::fromStdString(file);
            // A file the controller lists may have been moved or deleted since, so only those
            // still on disk are offered to the drop target.
            if (QFile::exists(path))
                paths.append(path);
        }
    }
}

// Run on each press in the table. Without a selection, a controller or a running download, the
// button is turned off.
void StatusMonitorPanel::UpdateForceDownloadButton()
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    const QList<QModelIndex> rows = GetSelectedRows();
    if (rows.isEmpty() || pController == nullptr || !pController->IsDownloadRunning())
    {
        ui.btForceDL->setEnabled(false);
        return;
    }
    // One shot in Error is enough in a mixed selection, because StartShotDownload skips the others
    // when forcing.
    const bool hasError = std::any_of(rows.begin(), rows.end(), [this](const QModelIndex& index) {
        const ShotInfo* pShot = GetRowShot(index.row());
        return pShot != nullptr && pShot->Status == ShotStatus::Error;
    });
    // In Status Mode a selection with an Error shot leaves the button as it was.
    if (!hasError)
        ui.btForceDL->setEnabled(false);
    else if (!ui.chkStatusMode->isChecked())
        ui.btForceDL->setEnabled(true);
}

// Unlike UpdateForceDownloadButton, this does not look at the selection. In Status Mode a true
// changes nothing.
void StatusMonitorPanel::SetForceDownloadButtonEnable(bool isEnable)
{
    if (!isEnable)
        ui.btForceDL->setEnabled(false);
    else if (!ui.chkStatusMode->isChecked())
        ui.btForceDL->setEnabled(true);
}
