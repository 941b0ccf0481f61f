/*
 * Runs the shot list panel: it sends the filter and page to the controller, takes in the shots
 * that come back and keeps their rows current. Arriving shots go into m_loaded whatever their
 * status, and those that pass the status filter also go into m_model, which the table shows. Live
 * changes find a shot by number in m_loaded and reach its row through the row map there, so code
 * that refills the table must renew that map too. Status filtering and column sorting work on the
 * loaded page without a new request. The enabled state of btUpdate doubles as the sign that no
 * refresh is running.
 */
#include "View/StatusList/StatusMonitorPanel.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QMenu>

#include "Controller/IAppController.h"
#include "View/ShotRows/ShotFilterForm.h"
#include "View/ShotRows/ShotSortChoice.h"
#include "View/StatusList/StatusListSorter.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "View/WidgetUtil.h"
#include "View/Widgets/StorageGauge.h"
#include "appfw/logging/LoggerHelper.h"

namespace {

using Trellick::ShotSortItem;
using Trellick::ShotSortOrder;
using Trellick::ShotStatus;

// The last model column, used as the upper bound of the columns that SortShotList sorts.
constexpr int kMaxDisplayColumn = ShotListModel::ColumnCount - 1;

// Sets the field; true when its value changed.
template <class T>
bool Assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Pairs of model column and starting width in pixels. Columns 25 to 27 have no entry and keep the
// table's default width.
const struct
{
    int column;
    int width;
} kColumnWidths[] = {
    {0, 60},    {1, 10},    {2, 60},    {3, 110},   {4, 130},   {5, 110},   {6, 210},   {7, 210},
    {8, 100},   {9, 100},   {10, 100},  {11, 110},  {12, 110},  {13, 100},  {14, 110},  {15, 120},
    {16, 100},  {17, 140},  {18, 110},  {19, 120},  {20, 100},  {21, 150},  {22, 100},  {23, 100},
    {24, 100},  {28, 100},  {29, 100},  {30, 100},  {31, 100},  {32, 100},  {33, 100},  {34, 130},
    {35, 130},  {36, 100},
};

// Entries of the status combo box in display order. None comes first, so it is the choice at the
// start and lets every loaded shot through.
const struct
{
    ShotStatus status;
    const char* key;
} kStatusFilters[] = {
    {ShotStatus::None, "ShotStatus.None"},           {ShotStatus::Requested, "ShotStatus.Requested"},
    {ShotStatus::Downloading, "ShotStatus.Downloading"}, {ShotStatus::Downloaded, "ShotStatus.Downloaded"},
    {ShotStatus::Suspended, "ShotStatus.Suspended"}, {ShotStatus::Error, "ShotStatus.Error"},
};

} // namespace

// The order matters: InitWidgets shows m_filterSettings, so the filter is set before it. The
// signals are connected last, because filling a combo box changes its current index and would run
// the handlers, and because they need the model and the menu that InitWidgets creates.
StatusMonitorPanel::StatusMonitorPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::StatusMonitor, pViewController, pParent)
{
    m_filterSettings = ShotFilterForm::InitialFilter();

    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);
    SetCustomFontSize();
    InitWidgets();
    InitEventHandling();
}

// The model has no parent, so the panel must delete it. Deleting it later keeps it alive while the
// table, a child widget destroyed after this body, still refers to it.
StatusMonitorPanel::~StatusMonitorPanel()
{
    m_model->deleteLater();
    m_contextMenu->deleteLater();
}

void StatusMonitorPanel::OnActivated()
{
}

void StatusMonitorPanel::SetCustomFontSize()
{
    WidgetUtil::SetFontSize(*ui.chkGroup, 11);
}

void StatusMonitorPanel::InitWidgets()
{
    WidgetUtil::SetComboBoxToolTip(*this);
    // The plain refresh button shows until SetRefreshState(true) swaps the two, and Force download
    // waits for a selected shot in Error.
    ui.btRefreshNew->hide();
    ui.btForceDL->setEnabled(false);

    ui.lblTotalShots->setText(tr("TotalShots") + ":");
    ui.lblPage->setText(tr("Page") + ":");
    ui.lblDisplayShotRange->setText(tr("DisplayShotRange") + ":");
    ui.lblUser->setText(tr("User") + ":");
    ui.lblMedia->setText(tr("Media") + ":");
    ui.lblSortOrder->setText(tr("SortOrder") + ":");
    ui.lblShotStatus->setText(tr("ShotStatus") + ":");
    ui.lbUploadDate->setText(tr("UploadDate") + ":");

    // Setting the model also creates the table's selection model, to which InitActionHandling
    // connects.
    m_model = new ShotListModel(nullptr);
    ui.tblShot->setModel(m_model);
    for (const auto& column : kColumnWidths)
        ui.tblShot->setColumnWidth(column.column, column.width);

    ui.cbUsr->addItem(tr("All"));
    ui.cbMedia->addItem(tr("All"));
    // Each entry carries its enum number as data, so SelectSortOrderEntry can find it without
    // relying on its position.
    for (int order = UploadDescending; order <= UserClipNameAscending; ++order)
        ui.cbOrder->addItem(tr(ShotSortChoice::TextKey(order)), order);
    // The status number is stored as the entry's data; GetStatusFilter reads it back.
    for (const auto& filter : kStatusFilters)
        ui.cbStatus->addItem(tr(filter.key), static_cast<int>(filter.status));

    for (QDateEdit* pEdit : {ui.calFrom, ui.calTo})
    {
        // Both dates start at today and stay locked until their check boxes are ticked.
        pEdit->setDate(QDate::currentDate());
        pEdit->setEnabled(false);
    }

    // The selection keeps its colour when the table loses the focus.
    QPalette palette = ui.tblShot->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, palette.brush(QPalette::Active, QPalette::Highlight));
    ui.tblShot->setPalette(palette);
    InitActionWidgets();

    WidgetUtil::SetButtonIcon(*ui.btPlay, "Play");
    WidgetUtil::SetButtonIcon(*ui.btDL, "Download");
    WidgetUtil::SetButtonIcon(*ui.btForceDL, "ForceDownload");
    WidgetUtil::SetButtonIcon(*ui.btPause, "Suspend");
    WidgetUtil::SetButtonIcon(*ui.btRefresh, "Refresh");
    WidgetUtil::SetButtonIcon(*ui.btRefreshNew, "RefreshNew");

    SetGroupBoxToolTip();
    SetEnableGroupBoxToolTip();
    UpdateFilterSetting(false);

    ClearSortArrow();
    // Qt's own indicator stays off; the sort state is kept in the model through SetSortStatus.
    ui.tblShot->horizontalHeader()->setSortIndicatorShown(false);
}

void StatusMonitorPanel::InitEventHandling()
{
    ShotFilterForm::InstallCollapse(ui, *this, [this]() { SetEnableGroupBoxToolTip(); });
    // The clicked signal comes from the user and not from setChecked, so SetDateWidgets has to
    // enable the date fields itself.
    connect(ui.chkFrom, &QCheckBox::clicked, this, [this]() { ui.calFrom->setEnabled(ui.chkFrom->isChecked()); });
    connect(ui.chkTo, &QCheckBox::clicked, this, [this]() { ui.calTo->setEnabled(ui.chkTo->isChecked()); });
    connect(ui.btUpdate, &QPushButton::clicked, this, &StatusMonitorPanel::OnUpdateClicked);
    // This also runs when code changes the index, which is why SetTotalShotCount blocks the
    // signals of cbPage while it refills the box.
    connect(ui.cbPage, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        SelectShotListPage(index);
        ClearSortArrow();
    });
    // Only the loaded page is filtered again; nothing is requested from the controller.
    connect(ui.cbStatus, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this]() {
        DisplayShotList(static_cast<ShotStatus>(GetStatusFilter()));
        ClearSortArrow();
    });
    connect(ui.btRefresh, &QPushButton::clicked, this, &StatusMonitorPanel::OnRefreshClicked);
    connect(ui.btRefreshNew, &QPushButton::clicked, this, &StatusMonitorPanel::OnRefreshClicked);
    connect(ui.tblShot->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &StatusMonitorPanel::OnHeaderClicked);
    connect(ui.tblShot, &CustomTableView::verticalScrollBarShowed, this,
            &StatusMonitorPanel::OnVerticalScrollBarShowed);
    InitActionHandling();

    // Sent by hand, after all connections, so that the handlers bring the dependent widgets in
    // line with the starting check states. For chkStatusMode that is the enabling of the download,
    // pause and play buttons.
    emit ui.chkGroup->clicked(ui.chkGroup->isChecked());
    emit ui.chkStatusMode->clicked(ui.chkStatusMode->isChecked());
}

void StatusMonitorPanel::SetTotalShotCount(int totalShotCount)
{
    // Read before the box is cleared, so that a new total keeps the user on the same page where it
    // still exists.
    int index = ui.cbPage->currentIndex();
    m_totalShotCount = totalShotCount;
    ui.lblShotCount->setText(QString::asprintf("%d", totalShotCount));

    // Clearing, filling and selecting would each change the index and could send a list request
    // for a page the user did not choose.
    const bool wasBlocked = ui.cbPage->blockSignals(true);
    if (totalShotCount < 1)
    {
        ui.cbPage->clear();
        ui.cbPage->setEnabled(false);
        ui.lblShot->setText("0 - 0");
    }
    else
    {
        ui.cbPage->setEnabled(true);
        // Rounded up without overflowing at the largest count.
        const int pages = std::max(1, totalShotCount / kPageSize + (totalShotCount % kPageSize != 0 ? 1 : 0));
        // An empty box gives index -1, which becomes 0, and a page past the end becomes the last
        // one. With 250 shots there are 3 pages, so index 4 becomes 2 and the label reads "201 -
        // 250".
        index = std::min(std::max(index, 0), pages - 1);
        ui.cbPage->clear();
        for (int page = 1; page <= pages; ++page)
            ui.cbPage->addItem(QString::asprintf("%d", page));
        ui.cbPage->setCurrentIndex(index);
        ui.lblShot->setText(QString::asprintf("%d - %d", index * kPageSize + 1,
                                              std::min(index * kPageSize + kPageSize, totalShotCount)));
    }
    // Restores the earlier state rather than plain false, so a caller that had blocked the signals
    // keeps them blocked.
    ui.cbPage->blockSignals(wasBlocked);
}

void StatusMonitorPanel::SetDriveStoragePath(std::string path)
{
    StorageGauge::Show(path, *ui.lbStorage, *ui.lbDisplayStorage);
}

// The request is sent explicitly because setCurrentIndex gives no signal when page 1 is already
// current.
void StatusMonitorPanel::ResetShotListPage()
{
    ui.cbPage->setCurrentIndex(0);
    m_filterSettings.Page = 1;
    RequestShotListUpdate(false);
}

void StatusMonitorPanel::SetRefreshState(bool isNew)
{
    ui.btRefreshNew->setVisible(isNew);
    ui.btRefresh->setVisible(!isNew);
}

void StatusMonitorPanel::SetUpdateEnable(bool isEnable)
{
    // Disabling btUpdate also makes OnHeaderClicked ignore clicks and keeps
    // OnVerticalScrollBarShowed from adding the blank row while shots are still arriving.
    for (QWidget* pWidget : std::initializer_list<QWidget*>{ui.btUpdate, ui.btRefresh, ui.btRefreshNew, ui.cbUsr,
                                                           ui.cbMedia})
        pWidget->setEnabled(isEnable);
    if (!isEnable)
    {
        // The coming rows arrive in the service's order, so an earlier column sort no longer
        // applies.
        ClearSortArrow();
        return;
    }
    // The page is complete: its arrays keep no room for rows that will not come.
    m_loaded.Squeeze();
    m_model->Squeeze();
    // The blank last row is added only when the table scrolls, and only now, after the last real
    // row.
    if (m_totalShotCount > 0 && ui.tblShot->m_isVerticalScrollBarShown)
        m_model->SetDummyData();
}

// Adds one shot: it is stored first, then shown if it passes the filter, and then its author and
// medium are offered in the combo boxes.
void StatusMonitorPanel::AddShot(const ShotInfo& shotInfo)
{
    ShowAddedShot(m_loaded.Add(shotInfo), GetStatusFilter());
    m_userChoices.Added(*ui.cbUsr, tr("All"), m_loaded.All(), m_filterSettings.User);
    m_mediaChoices.Added(*ui.cbMedia, tr("All"), m_loaded.All(), m_filterSettings.Media);
}

// Adds a batch with a single AddData call and one rebuild of the choices at the end, instead of
// updating the table and both combo boxes for each shot.
void StatusMonitorPanel::AddShot(const std::vector<ShotInfo>& shotList)
{
    const int statusFilter = GetStatusFilter();
    std::vector<ShotListModel::Row> shown;
    for (const ShotInfo& shot : shotList)
    {
        const ShotListModel::Row& loaded = m_loaded.Add(shot);
        // A shot that fails the filter stays in m_loaded, so a later change of the filter can show
        // it.
        if (statusFilter != 0 && statusFilter != static_cast<int>(shot.Status))
            continue;
        // The row is worked out ahead, as the batch is not in the model yet: with 40 shots in the
        // model and 2 collected, this one will be row 42.
        m_loaded.MapShown(shot.ShotNumber, m_model->ShotCount() + static_cast<int>(shown.size()));
        shown.push_back(loaded);
    }
    m_model->AddData(std::move(shown));
    UpdateUserList();
    UpdateMediaList();
}

void StatusMonitorPanel::ShowAddedShot(const ShotListModel::Row& shot, int statusFilter)
{
    if (statusFilter != 0 && statusFilter != static_cast<int>(shot->Status))
        return;
    // Mapped before the append, while ShotCount() still equals the row that the shot is about to
    // take.
    m_loaded.MapShown(shot->ShotNumber, m_model->ShotCount());
    m_model->AddData(shot);
}

// Empties the store and the table together, so no shot number can still lead to a row. The choices
// are rebuilt from the empty store, and the plain refresh button comes back.
void StatusMonitorPanel::ClearShotList()
{
    m_loaded.Clear();
    m_model->ClearData();
    UpdateUserList();
    UpdateMediaList();
    ui.btRefresh->show();
    ui.btRefreshNew->hide();
}

// Updates the status in place. A row that no longer matches the status filter stays in the table
// until the next refill.
bool StatusMonitorPanel::SetShotStatus(int shotNum, Trellick::ShotStatus status)
{
    // Any status other than Requested means the forced request has been dealt with, so the shot
    // may be forced again. Requested keeps the number, because that request is still waiting.
    if (status != ShotStatus::Requested)
        m_forceRequestedShots.erase(shotNum);
    // The download texts show only while a shot downloads.
    return ChangeShot(shotNum, ShotListModel::Status, ShotListModel::LeftTime,
                      [status](ShotInfo& shot) { return Assign(shot.Status, status); });
}

// Looks in the loaded shots, so it also finds one that the status filter hides. When the number is
// unknown, status is left untouched.
bool StatusMonitorPanel::GetShotStatus(int shotNum, Trellick::ShotStatus& status)
{
    const ShotInfo* pShot = m_loaded.Find(shotNum);
    if (pShot == nullptr)
        return false;
    status = pShot->Status;
    return true;
}

void StatusMonitorPanel::SetShotPublished(int shotNum, bool isPublished)
{
    ChangeShot(shotNum, ShotListModel::Publish, ShotListModel::Publish,
               [isPublished](ShotInfo& shot) { return Assign(shot.IsPublished, isPublished); });
}

bool StatusMonitorPanel::SetShotDownloadProgress(int shotNum, int totalClips, int downloadedClips, float progress,
                                                 int speed, int remainTime)
{
    // The results are joined with | because || would stop at the first field that changed and
    // leave the later ones old.
    return ChangeShot(shotNum, ShotListModel::Progress, ShotListModel::LeftTime, [=](ShotInfo& shot) {
        // Every field is set, whichever changed.
        return Assign(shot.TotalClips, totalClips) | Assign(shot.DownloadedClips, downloadedClips) |
               Assign(shot.Progress, progress) | Assign(shot.DownloadSpeed, speed) |
               Assign(shot.RemainingTime, remainTime);
    });
}

void StatusMonitorPanel::SetShotDownloadReason(int shotNum, std::string text)
{
    ChangeShot(shotNum, ShotListModel::Progress, ShotListModel::Progress,
               [&text](ShotInfo& shot) { return Assign(shot.DownloadReason, text); });
    // The reason is read whole: its column widens to it, and never narrows.
    constexpr int kCellMargin = 16;
    // A text 200 pixels wide asks for 216. An empty text asks for 16, which leaves a wider column
    // alone.
    const int wanted = ui.tblShot->fontMetrics().horizontalAdvance(QString::fromStdString(text)) + kCellMargin;
    if (wanted > ui.tblShot->columnWidth(ShotListModel::Progress))
        ui.tblShot->setColumnWidth(ShotListModel::Progress, wanted);
}

// Replaces the metadata as a whole and reports a change without comparing, so the row is repainted
// each time.
void StatusMonitorPanel::UpdateShotMetadata(int shotNum, const ShotMetadata& metadata)
{
    ChangeShot(shotNum, ShotListModel::CreateDate, ShotListModel::Memo, [&metadata](ShotInfo& shot) {
        shot.Metadata = metadata;
        return true;
    });
    // The new metadata may bring another author or medium, so the remembered choices no longer
    // hold. The combo boxes themselves are not refilled here.
    m_userChoices.Invalidate();
    m_mediaChoices.Invalidate();
}

// Copies the fields of an edit one by one and leaves the others alone. Author and Media are not
// among them, so the choice lists stay valid.
void StatusMonitorPanel::UpdateShotMetadata(int shotNum, const ShotMetadataUpdateInfo& updateInfo)
{
    ChangeShot(shotNum, ShotListModel::CreateDate, ShotListModel::Memo, [&updateInfo](ShotInfo& shot) {
        ShotMetadata& metadata = shot.Metadata;
        metadata.UserClipName = updateInfo.UserClipName;
        metadata.Creator = updateInfo.Creator;
        metadata.Shooter = updateInfo.Shooter;
        metadata.Place = updateInfo.Place;
        metadata.Latitude = updateInfo.Latitude;
        metadata.Longitude = updateInfo.Longitude;
        metadata.Altitude = updateInfo.Altitude;
        metadata.ProgramName = updateInfo.ProgramName;
        metadata.SceneNum = updateInfo.SceneNum;
        metadata.TakeNum = updateInfo.TakeNum;
        metadata.Reporter = updateInfo.Reporter;
        metadata.Purpose = updateInfo.Purpose;
        metadata.Target = updateInfo.Target;
        return true;
    });
}

void StatusMonitorPanel::UpdateShotThumbnail(int shotNum, const char* pFileName)
{
    // A std::string must not be built from a null pointer, so null becomes the empty path, which
    // means no thumbnail.
    const std::string path = pFileName != nullptr ? pFileName : "";
    ChangeShot(shotNum, ShotListModel::Thumbnail, ShotListModel::Thumbnail,
               [&path](ShotInfo& shot) { return Assign(shot.ThumbnailPath, path); });
}

// The shown row and the loaded shot share their record; a page that lists a
// number twice can show another record of it than the first loaded one. The
// columns that show the fields are announced as changed only when a value
// changed: a service may report the same status of thousands of shots again
// on every pass.
template <class Change>
bool StatusMonitorPanel::ChangeShot(int shotNum, int firstColumn, int lastColumn, Change change)
{
    ShotInfo* pShot = m_loaded.Find(shotNum);
    // The loaded record is changed before the row is looked up, so a shot hidden by the filter
    // stays current even though the method then returns false.
    const bool changed = pShot != nullptr && change(*pShot);
    const int row = m_loaded.ShownRow(shotNum, m_model->ShotCount());
    if (row < 0)
        return false;
    ShotInfo& shown = m_model->GetShot(row);
    // When the row shares the loaded record, the change has already run, and a second run would
    // find equal values and report nothing. The first result is used then; for a different record
    // the change is applied to that one as well.
    if (&shown != pShot ? change(shown) : changed)
        m_model->ChangedCells(row, firstColumn, lastColumn);
    return true;
}

void StatusMonitorPanel::ToSortItemAndOrder(SortOrder sortOrder, ShotSortItem& item, ShotSortOrder& order)
{
    ShotSortChoice::ToItemAndOrder(sortOrder, item, order);
}

StatusMonitorPanel::SortOrder StatusMonitorPanel::ToSortOrder(ShotSortItem item, ShotSortOrder order)
{
    // The cast needs SortOrder and ShotSortChoice to use the same numbers.
    return static_cast<SortOrder>(ShotSortChoice::FromItemAndOrder(item, order));
}

void StatusMonitorPanel::UpdateFilterSetting(bool save)
{
    if (save)
        ShotFilterForm::ReadFilter(ui, m_filterSettings);
    else
        ShotFilterForm::ShowFilter(ui, m_filterSettings);
}

// Sets the check box and the field together, as setChecked does not run the clicked handler that
// normally enables the field.
void StatusMonitorPanel::SetDateWidgets(QCheckBox& check, QDateEdit& edit, bool enabled)
{
    check.setChecked(enabled);
    edit.setEnabled(enabled);
}

void StatusMonitorPanel::SelectSortOrderEntry()
{
    // Searched by data because numbers and positions differ: UploadAscending is 2 but sits at
    // index 1. If nothing matches, findData gives -1 and the box shows no choice.
    ui.cbOrder->setCurrentIndex(ui.cbOrder->findData(ToSortOrder(m_filterSettings.SortItem, m_filterSettings.SortOrder)));
}

void StatusMonitorPanel::RequestShotListUpdate(bool save)
{
    if (save)
    {
        UpdateFilterSetting(true);
    }
    else
    {
        // Edits that were not applied are dropped from the dates and the order.
        SetDateWidgets(*ui.chkFrom, *ui.calFrom, m_filterSettings.IsStartDateEnabled);
        // A switched-off limit keeps the date last shown in its field.
        if (m_filterSettings.IsStartDateEnabled)
            ui.calFrom->setDate(ShotFilterForm::Day(m_filterSettings.StartDate));
        SetDateWidgets(*ui.chkTo, *ui.calTo, m_filterSettings.IsEndDateEnabled);
        if (m_filterSettings.IsEndDateEnabled)
            ui.calTo->setDate(ShotFilterForm::Day(m_filterSettings.EndDate));
        SelectSortOrderEntry();
    }
    // Without a controller the widgets are still brought in line, but nothing is sent.
    if (Trellick::IAppController* pController = ViewContext::GetAppController())
        pController->UpdateShotList(m_filterSettings);
    LOG_INFO(ViewContext::GetLogger(), "Update button clicked.");
}

void StatusMonitorPanel::SelectShotListPage(int index)
{
    // Called from the page signal, this sets the index that is already current, so no second
    // signal follows and the call does not recurse.
    ui.cbPage->setCurrentIndex(index);
    // The combo box counts from 0 and the filter from 1: index 2 asks for page 3.
    m_filterSettings.Page = index + 1;
    RequestShotListUpdate(false);
}

void StatusMonitorPanel::OnUpdateClicked()
{
    // The dates are compared only when both limits are on; equal dates pass and select a single
    // day.
    if (ui.chkFrom->isChecked() && ui.chkTo->isChecked() && ui.calFrom->date() > ui.calTo->date())
    {
        ViewUtil::OpenNotice(this, tr("ApplicationInfoSettingDateErrorMsg"),
                             QCoreApplication::translate("Common", "Error"), QMessageBox::Critical);
        return;
    }
    // The widgets must be stored before the page changes. Moving cbPage to 0 can run
    // SelectShotListPage, which writes the stored filter back into the date and sort widgets and
    // would discard the user's edits if they were not saved yet.
    RequestShotListUpdate(true);
    ui.cbPage->setCurrentIndex(0);
    m_filterSettings.Page = 1;
    RequestShotListUpdate(false);
    SetGroupBoxToolTip();
    ClearSortArrow();
}

void StatusMonitorPanel::OnRefreshClicked()
{
    // Asks for the current page again with the stored filter, so edits not yet applied with Update
    // are not sent.
    RequestShotListUpdate(false);
    ClearSortArrow();
}

int StatusMonitorPanel::GetStatusFilter() const
{
    // With no current entry the data is invalid and toInt gives 0, which stands for no filter.
    return ui.cbStatus->currentData().toInt();
}

void StatusMonitorPanel::DisplayShotList(Trellick::ShotStatus status)
{
    const int statusFilter = static_cast<int>(status);
    std::vector<ShotListModel::Row> shown = m_loaded.WithStatus(statusFilter);
    // The map is renewed from the new rows before AddData, because the move empties the vector.
    m_loaded.MapShown(shown);
    m_model->ClearData();
    m_model->AddData(std::move(shown));
    ui.btRefresh->show();
    ui.btRefreshNew->hide();
}

void StatusMonitorPanel::UpdateUserList()
{
    m_userChoices.Rebuild(*ui.cbUsr, tr("All"), m_loaded.All(), m_filterSettings.User);
}

void StatusMonitorPanel::UpdateMediaList()
{
    m_mediaChoices.Rebuild(*ui.cbMedia, tr("All"), m_loaded.All(), m_filterSettings.Media);
}

void StatusMonitorPanel::SetGroupBoxToolTip()
{
    m_groupBoxToolTip = ShotFilterForm::ShowSummary(ui, tr("User"), tr("Media"), tr("SortOrder")).toStdString();
}

void StatusMonitorPanel::SetEnableGroupBoxToolTip()
{
    // The summary appears as a tool tip only while chkGroup is unchecked; otherwise the tip is
    // cleared.
    ui.grpFiltering->setToolTip(ui.chkGroup->isChecked() ? QString() : QString::fromStdString(m_groupBoxToolTip));
}

void StatusMonitorPanel::OnHeaderClicked(int section)
{
    // A disabled btUpdate means a refresh is running and the page may be incomplete. Thumbnail and
    // Publish are not sortable.
    if (!ui.btUpdate->isEnabled() || section == ShotListModel::Thumbnail || section == ShotListModel::Publish)
        return;
    // The first click on a column sorts descending and further clicks alternate: descending,
    // ascending, descending. Column 0 also starts descending although m_sortColumn begins at 0,
    // because m_sortOrder begins at None.
    ShotSortOrder order = ShotSortOrder::Descending;
    if (section != m_sortColumn)
        ui.tblShot->horizontalHeader()->reset();
    else if (m_sortOrder == ShotSortOrder::Descending)
        order = ShotSortOrder::Ascending;
    SortShotList(static_cast<ShotListModel::ColumnType>(section), order);
    m_sortColumn = section;
    m_sortOrder = order;
}

void StatusMonitorPanel::SortShotList(ShotListModel::ColumnType column, Trellick::ShotSortOrder order)
{
    // A separate list of rows is sorted, so m_loaded keeps its own order and earlier sorts leave
    // no trace in it.
    std::vector<ShotListModel::Row> shown = m_loaded.WithStatus(GetStatusFilter());
    if (shown.empty())
        return;

    // Set only after the empty test, so a table without rows gets no sort mark.
    m_model->SetSortStatus(column, order);
    if (column >= ShotListModel::Status && column <= kMaxDisplayColumn)
        StatusListSorter::Sort(shown, column, order);
    // Sorting moved the shots to other rows; without a new map, live changes would repaint the
    // wrong ones.
    m_loaded.MapShown(shown);
    m_model->ClearData();
    m_model->AddData(std::move(shown));
    // The table was refilled from real shots alone, so the blank last row has to be added again.
    if (m_totalShotCount > 0 && ui.tblShot->m_isVerticalScrollBarShown)
        m_model->SetDummyData();
    ui.tblShot->horizontalHeader()->viewport()->update();
}

void StatusMonitorPanel::OnVerticalScrollBarShowed(bool isShow)
{
    // The blank row goes away with the scroll bar. During a refresh it is not added here, since
    // SetUpdateEnable(true) does that once the page is complete.
    if (!isShow)
        m_model->ClearDummyData();
    else if (m_totalShotCount > 0 && ui.btUpdate->isEnabled())
        m_model->SetDummyData();
}

void StatusMonitorPanel::ClearSortArrow()
{
    // Only the mark goes; the rows stay in the order they have.
    m_model->SetSortStatus(0, ShotSortOrder::None);
    ui.tblShot->horizontalHeader()->viewport()->update();
}
