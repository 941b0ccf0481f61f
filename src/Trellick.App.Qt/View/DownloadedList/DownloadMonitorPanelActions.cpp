/*
 * Carries out what the user asks of the rows in the shot table, from combining and transcoding to
 * previewing, deleting and dragging. Row numbers are turned into shots through the model, checked
 * against the shot's state and then handed to the application controller; dragging instead reads
 * the shot's directory from disk. Without a controller the actions that need one end silently.
 * InitTranscodeFormat has to fill the combo box before StartShotTranscode reads the format from
 * it.
 */
#include "View/DownloadedList/DownloadMonitorPanel.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QUrl>

#include "Controller/IAppController.h"
#include "Settings/Config.h"
#include "Settings/SettingsBuilder.h"
#include "View/PreviewPage.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "appfw/logging/LoggerHelper.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

// Error counts here beside the four working states, so a failed shot is neither combined nor
// transcoded again from this panel. Suspended is not listed and leaves a shot eligible.
bool IsBusyOrFailed(ShotStatus status)
{
    return status == ShotStatus::Requested || status == ShotStatus::Combining ||
           status == ShotStatus::TranscodeRequested || status == ShotStatus::Transcoding || status == ShotStatus::Error;
}

} // namespace

void DownloadMonitorPanel::InitTranscodeFormat()
{
    // The one format of this run; a change of the setting shows after the next start.
    Trellick::TranscodeType type = Trellick::TranscodeType::HLS;
    try
    {
        // A failure to read or convert the setting throws before the assignment, so type still
        // holds HLS after the catch.
        type = Trellick::SettingsBuilder::ToTranscodeType(appfw::config::ConfigurationHelper::GetValue<std::string>(
            Trellick::Configuration::Config::Target.Get(), "Local.Transcode.TransFormat"));
    }
    catch (const std::exception& e)
    {
        LOG_ERROR(ViewContext::GetLogger(), "Failed to read the transcode format; HLS is offered.(%s)", e.what());
    }
    const char* const names[] = {"HLS", "MP4", "MXF"};
    // The names are indexed by the enum value less one and must keep that order: value 2 picks
    // index 1, MP4. The item's data holds the value itself, which StartShotTranscode casts back.
    ui.cbTranscode->addItem(names[static_cast<int>(type) - 1], static_cast<int>(type));
}

bool DownloadMonitorPanel::IsCombinable(const ShotInfo& shot)
{
    return !DownloadShotListModel::IsDummy(shot) && !IsBusyOrFailed(shot.Status) && !shot.IsCombined;
}

// Looks at its own flag only, so a combined shot can still be transcoded and a transcoded one
// combined. The busy states of either job block both.
bool DownloadMonitorPanel::IsTranscodable(const ShotInfo& shot)
{
    return !DownloadShotListModel::IsDummy(shot) && !IsBusyOrFailed(shot.Status) && !shot.IsTranscoded;
}

QList<QModelIndex> DownloadMonitorPanel::GetSelectedRows() const
{
    // Gives one index per row, that of column 0; a row counts only when all its columns are
    // selected.
    return ui.tblShot->selectionModel()->selectedRows(0);
}

std::vector<DownloadMonitorPanel::ShotInfo> DownloadMonitorPanel::GetRowShots(const QList<QModelIndex>& rows) const
{
    std::vector<ShotInfo> shots;
    for (const QModelIndex& index : rows)
    {
        // An index outside the model's present rows is dropped, so the result can be shorter than
        // rows.
        if (index.row() >= 0 && index.row() < m_model->rowCount())
            shots.push_back(m_model->GetShot(index.row()));
    }
    return shots;
}

void DownloadMonitorPanel::StartShotCombine(const QList<QModelIndex>& rows)
{
    LOG_INFO(ViewContext::GetLogger(), "Combine button clicked.");
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    // The loop runs over copies of the shots, so rows that change during a controller call do not
    // disturb it. Shots that do not qualify are skipped and the others still go out.
    for (const ShotInfo& shot : GetRowShots(rows))
    {
        if (IsCombinable(shot))
            pController->CombineShot(shot.ShotID, true);
    }
}

void DownloadMonitorPanel::StartShotTranscode(const QList<QModelIndex>& rows)
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    for (const ShotInfo& shot : GetRowShots(rows))
    {
        if (IsTranscodable(shot))
            pController->TranscodeShot(shot.ShotID,
                                       static_cast<Trellick::TranscodeType>(ui.cbTranscode->currentData().toInt()));
    }
}

void DownloadMonitorPanel::DeleteDownloadedShotData()
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    if (pController->IsDownloadRunning())
    {
        ViewUtil::OpenNotice(this, tr("DownloadRunningDataDeleteErrorMsg"),
                             QCoreApplication::translate("Common", "Error"), QMessageBox::Critical);
        return;
    }
    std::vector<ShotInfo> failed;
    for (const DownloadShotListModel::Row& row : m_model->GetRows())
    {
        const ShotInfo& shot = *row;
        // A shot in Error that already has a combined or transcoded result is kept: one that was
        // combined and then failed in transcoding is not collected.
        if (!DownloadShotListModel::IsDummy(shot) && shot.Status == ShotStatus::Error && !shot.IsCombined &&
            !shot.IsTranscoded)
            failed.push_back(shot);
    }
    if (failed.empty())
        return;
    // Comes after the empty check, so the arrow stays when there is nothing to delete.
    ClearSortArrow();
    pController->DeleteDownloadedShotData(failed);
}

void DownloadMonitorPanel::PreviewShot(int row)
{
    if (row < 0 || row >= m_model->rowCount() || DownloadShotListModel::IsDummy(m_model->GetShot(row)))
        return;
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    const ShotInfo& shot = m_model->GetShot(row);
    std::string path;
    // FAILED lets every success code pass, so the path is tested for being empty as well.
    // OpenDownloadDirectory is stricter and takes S_OK alone.
    if (FAILED(pController->GetCombinedShotPath(static_cast<int>(shot.ShotID), path)) || path.empty())
        return;
    // The page's name comes from the service's clip ID and the video's address
    // from server-named folders: both are made safe by the page writer.
    const QByteArray videoUrl = QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded();
    PreviewPage::Show(ViewContext::GetTempDirectory(), shot.GlobalClipID, videoUrl.toStdString());
}

void DownloadMonitorPanel::OpenDownloadDirectory(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    std::string path;
    if (pController->GetCombinedDirPath(static_cast<int>(m_model->GetShot(row).ShotID), path) == S_OK &&
        !path.empty())
        ViewUtil::OpenDirectory(path);
}

void DownloadMonitorPanel::OnContextMenuRequested(const QPoint& position)
{
    const QModelIndex current = ui.tblShot->currentIndex();
    // The current cell can differ from the selection, so both are tested. isValid() already rules
    // out negative rows, which leaves the upper bound to check.
    if (GetSelectedRows().isEmpty() || !current.isValid() || current.row() >= m_model->rowCount() ||
        DownloadShotListModel::IsDummy(m_model->GetShot(current.row())))
        return;
    m_contextMenu->popup(ui.tblShot->viewport()->mapToGlobal(position));
}

void DownloadMonitorPanel::CollectDragFiles(QStringList& paths) const
{
    for (const ShotInfo& shot : GetRowShots(GetSelectedRows()))
    {
        if (DownloadShotListModel::IsDummy(shot) || shot.ShotDirectory.empty())
            continue;
        // The name filters ignore case, so CLIP.MP4 is found too, and subdirectories are searched
        // at any depth.
        QDirIterator files(QString::fromStdString(shot.ShotDirectory), {"*.mov", "*.mp4"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
        {
            const QString path = files.next();
            if (QFileInfo(path).isFile())
                paths.append(path);
        }
    }
}
