#include "View/DownloadedList/DownloadMonitorPanel.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QStyleOption>

#include "Controller/IAppController.h"
#include "ModelUtil.h"
#include "View/ShotRows/ShotFilterForm.h"
#include "View/ShotRows/ShotKeySort.h"
#include "View/ShotRows/ShotSortChoice.h"
#include "View/ShotRows/ShotTextColumns.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "View/WidgetUtil.h"
#include "View/Widgets/StorageGauge.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotSortItem;
using Trellick::ShotSortOrder;
using Trellick::ShotStatus;

const struct
{
    int first;
    int last;
    int width;
} kColumnWidths[] = {
    {0, 2, 60},    {3, 4, 210},   {5, 7, 100},   {8, 9, 110},   {10, 10, 100}, {11, 11, 110}, {12, 12, 120},
    {13, 13, 100}, {14, 14, 140}, {15, 15, 110}, {16, 16, 120}, {17, 17, 100}, {18, 18, 150}, {19, 30, 100},
    {31, 32, 130}, {33, 33, 100},
};

const struct
{
    ShotStatus status;
    const char* key;
} kStatusFilters[] = {
    {ShotStatus::None, "ShotStatus.None"},         {ShotStatus::Combining, "ShotStatus.Combining"},
    {ShotStatus::Combined, "ShotStatus.Combined"}, {ShotStatus::Transcoded, "ShotStatus.Transcoded"},
    {ShotStatus::Error, "ShotStatus.Error"},
};

// The status of a shot as the combine column ranks it: the transcode states
// count as downloaded; and as the transcode column ranks it.
int32_t CombineRank(const ShotInfo& shot)
{
    const auto status = shot.Status;
    const bool transcoding = status == ShotStatus::TranscodeRequested || status == ShotStatus::Transcoding ||
                             status == ShotStatus::Transcoded;
    return static_cast<int32_t>(transcoding ? ShotStatus::Downloaded : status);
}

int32_t TranscodeRank(const ShotInfo& shot)
{
    const auto status = shot.Status;
    const bool combining =
        status == ShotStatus::Requested || status == ShotStatus::Combining || status == ShotStatus::Combined;
    return static_cast<int32_t>(combining ? ShotStatus::Downloaded : status);
}

// The width a header section needs for its title followed by the wider of
// the two sort arrows.
int SortedSectionWidth(const QHeaderView& header, int section)
{
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.section = section;
    option.orientation = header.orientation();
    option.textAlignment = header.defaultAlignment();
    const QString title = header.model()->headerData(section, header.orientation()).toString();
    int width = 0;
    for (ShotSortOrder order : {ShotSortOrder::Ascending, ShotSortOrder::Descending})
    {
        option.text = title + ShotTextColumns::SortArrow(order);
        width = std::max(
            width, header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width());
    }
    return width;
}

// The order of the filter's sort choice.
template <class Element>
void SortByOrder(std::vector<Element>& shots, DownloadMonitorPanel::SortOrder order)
{
    using Panel = DownloadMonitorPanel;
    if (shots.size() < 2 || order < Panel::UploadDescending || order > Panel::UserClipNameAscending)
        return;
    const ShotSortOrder direction = order % 2 == 1 ? ShotSortOrder::Descending : ShotSortOrder::Ascending;
    switch (order)
    {
    case Panel::UploadDescending:
    case Panel::UploadAscending:
        SortShotsByKey(shots, direction, [](const ShotInfo& shot) { return shot.Updated; });
        break;
    case Panel::StartTCDescending:
    case Panel::StartTCAscending:
        SortShotsByKey(shots, direction, [](const ShotInfo& shot) { return shot.Metadata.StartTC; });
        break;
    case Panel::DurationDescending:
    case Panel::DurationAscending:
        SortShotsByKey(shots, direction, [](const ShotInfo& shot) { return shot.Metadata.Duration; });
        break;
    default:
        SortShotsByKey(shots, direction, [](const ShotInfo& shot) { return shot.Metadata.UserClipName; });
        break;
    }
}

} // namespace

DownloadMonitorPanel::DownloadMonitorPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::DownloadedList, pViewController, pParent)
{
    m_filterSettings = ShotFilterForm::InitialFilter();

    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);
    InitWidgets();
    WidgetUtil::SetFontSize(*ui.chkGroup, 11);
    InitEventHandling();
    RequestShotListUpdate();
}

DownloadMonitorPanel::~DownloadMonitorPanel()
{
    m_model->deleteLater();
    m_contextMenu->deleteLater();
}

void DownloadMonitorPanel::OnActivated()
{
}

void DownloadMonitorPanel::InitWidgets()
{
    WidgetUtil::SetComboBoxToolTip(*this);

    ui.lblTotalShots->setText(tr("TotalShots") + ":");
    ui.lblUser->setText(tr("User") + ":");
    ui.lblMedia->setText(tr("Media") + ":");
    ui.lblSortOrder->setText(tr("SortOrder") + ":");
    ui.lblShotStatus->setText(tr("ShotStatus") + ":");
    ui.lbUploadDate->setText(tr("UploadDate") + ":");

    m_model = new DownloadShotListModel(nullptr);
    ui.tblShot->setModel(m_model);
    for (const auto& columns : kColumnWidths)
    {
        for (int column = columns.first; column <= columns.last; ++column)
            ui.tblShot->setColumnWidth(column, columns.width);
    }
    // The narrow icon columns widen to show their title with a sort arrow.
    for (int column : {DownloadShotListModel::Combine, DownloadShotListModel::Transcode})
    {
        const int width = SortedSectionWidth(*ui.tblShot->horizontalHeader(), column);
        ui.tblShot->setColumnWidth(column, std::max(ui.tblShot->columnWidth(column), width));
    }

    ui.cbUsr->addItem(tr("All"));
    ui.cbMedia->addItem(tr("All"));
    for (int order = ShotSortChoice::kFirst; order <= ShotSortChoice::kLast; ++order)
        ui.cbOrder->addItem(tr(ShotSortChoice::TextKey(order)), order);
    for (const auto& filter : kStatusFilters)
        ui.cbStatus->addItem(tr(filter.key), static_cast<int>(filter.status));

    for (QDateEdit* pEdit : {ui.calFrom, ui.calTo})
    {
        pEdit->setDate(QDate::currentDate());
        pEdit->setEnabled(false);
    }

    InitTranscodeFormat();

    m_contextMenu = new QMenu(this);
    connect(m_contextMenu->addAction(tr("ContextMenu.OpenFolder")), &QAction::triggered, this, [this]() {
        const int row = WidgetUtil::GetTopRow(*ui.tblShot);
        if (row >= 0)
            OpenDownloadDirectory(row);
    });

    // The selection keeps its colour when the table loses the focus.
    QPalette palette = ui.tblShot->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, palette.brush(QPalette::Active, QPalette::Highlight));
    ui.tblShot->setPalette(palette);
    ui.tblShot->m_dragFilesProvider = [this](QStringList& paths) { CollectDragFiles(paths); };

    SetGroupBoxToolTip();
    SetEnableGroupBoxTooltip();
    UpdateFilterSetting(false);

    ClearSortArrow();
    ui.tblShot->horizontalHeader()->setSectionsClickable(true);
    ui.tblShot->horizontalHeader()->setSortIndicatorShown(false);
}

void DownloadMonitorPanel::InitEventHandling()
{
    ShotFilterForm::InstallCollapse(ui, *this, [this]() { SetEnableGroupBoxTooltip(); });
    connect(ui.chkFrom, &QCheckBox::clicked, this, [this]() { ui.calFrom->setEnabled(ui.chkFrom->isChecked()); });
    connect(ui.chkTo, &QCheckBox::clicked, this, [this]() { ui.calTo->setEnabled(ui.chkTo->isChecked()); });
    connect(ui.tblShot->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DownloadMonitorPanel::OnSelectionChanged);
    connect(ui.btUpdate, &QPushButton::clicked, this, &DownloadMonitorPanel::OnUpdateClicked);
    connect(ui.cbStatus, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this]() {
        UpdateShotList(nullptr);
        ClearSortArrow();
    });
    connect(ui.btCombine, &QPushButton::clicked, this, [this]() { StartShotCombine(GetSelectedRows()); });
    connect(ui.btTranscode, &QPushButton::clicked, this, [this]() { StartShotTranscode(GetSelectedRows()); });
    connect(ui.btDelete, &QPushButton::clicked, this, &DownloadMonitorPanel::DeleteDownloadedShotData);
    connect(ui.tblShot, &QTableView::doubleClicked, this, [this]() {
        const QList<QModelIndex> rows = GetSelectedRows();
        if (!rows.isEmpty())
            PreviewShot(rows.first().row());
    });
    connect(ui.tblShot, &QWidget::customContextMenuRequested, this, &DownloadMonitorPanel::OnContextMenuRequested);
    connect(ui.tblShot->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &DownloadMonitorPanel::OnHeaderClicked);
    connect(ui.tblShot, &CustomTableView::verticalScrollBarShowed, this,
            &DownloadMonitorPanel::OnVerticalScrollBarShowed);

    emit ui.chkGroup->clicked(ui.chkGroup->isChecked());
}

void DownloadMonitorPanel::UpdateShotList(const std::vector<ShotInfo>* pShotList)
{
    if (pShotList != nullptr && pShotList != &m_shotList)
        m_shotList = *pShotList;
    SortShotList(m_shotList, ToSortOrder(m_filterSettings.SortItem, m_filterSettings.SortOrder));
    UpdateUserList();
    UpdateMediaList();
    m_model->ClearData();
    m_model->AddData(GetVisibleShots());
    AppendDummyRowWhenScrolling();
    UpdateTotalShotCount();
    RebuildShotIdMap();
}

void DownloadMonitorPanel::TakeShotList(std::vector<ShotInfo>* pShotList)
{
    if (pShotList != nullptr && pShotList != &m_shotList)
        m_shotList = std::move(*pShotList);
    UpdateShotList(nullptr);
}

void DownloadMonitorPanel::SetDriveStoragePath(std::string path)
{
    StorageGauge::Show(path, *ui.lbStorage, *ui.lbDisplayStorage);
}

void DownloadMonitorPanel::AddShot(const ShotInfo& shotInfo)
{
    const bool isHeld = std::any_of(m_shotList.begin(), m_shotList.end(),
                                    [&shotInfo](const ShotInfo& shot) { return shot.ShotID == shotInfo.ShotID; });
    if (isHeld)
    {
        if (IsVisibleShot(shotInfo))
            RefreshListedShot(shotInfo);
        return;
    }

    m_shotList.push_back(shotInfo);
    UpdateUserList();
    UpdateMediaList();
    if (!IsVisibleShot(shotInfo))
        return;
    m_model->ClearDummyData();
    m_model->AddData(shotInfo);
    const SortOrder order = ToSortOrder(m_filterSettings.SortItem, m_filterSettings.SortOrder);
    m_model->ReorderRows([order](std::vector<DownloadShotListModel::Row>& rows) { SortShotList(rows, order); });
    AppendDummyRowWhenScrolling();
    UpdateTotalShotCount();
    RebuildShotIdMap();
}

void DownloadMonitorPanel::RefreshListedShot(const ShotInfo& shot)
{
    // The texts of the new record; the status and flags stay those of the list.
    const auto takeTexts = [&shot](ShotInfo& listed) {
        listed.GlobalClipID = shot.GlobalClipID;
        listed.CombinedFilePath = shot.CombinedFilePath;
        listed.ThumbnailPath = shot.ThumbnailPath;
        listed.ShotDirectory = shot.ShotDirectory;
        listed.Metadata = shot.Metadata;
        listed.Updated = shot.Updated;
    };
    for (ShotInfo& listed : m_shotList)
    {
        if (listed.ShotID == shot.ShotID)
            takeTexts(listed);
    }
    const auto found = m_shotIdMap.find(shot.ShotID);
    if (found == m_shotIdMap.end() || found->second < 0 || found->second >= m_model->rowCount())
        return;
    takeTexts(m_model->GetShot(found->second));
    m_model->UpdateData(found->second, found->second);
}

void DownloadMonitorPanel::ClearShotList()
{
    m_shotList.clear();
    m_shotIdMap.clear();
    m_model->ClearData();
    UpdateTotalShotCount();
    UpdateUserList();
    UpdateMediaList();
    m_isFirstUserList = true;
    m_isFirstMediaList = true;
}

bool DownloadMonitorPanel::SetShotStatus(int64_t shotID, Trellick::ShotStatus status, bool combineStatus,
                                         bool transcodesStatus)
{
    const auto change = [=](ShotInfo& shot) {
        shot.Status = status;
        shot.IsCombined = combineStatus;
        shot.IsTranscoded = transcodesStatus;
    };
    const auto held = std::find_if(m_shotList.begin(), m_shotList.end(),
                                   [shotID](const ShotInfo& shot) { return shot.ShotID == shotID; });
    if (held != m_shotList.end())
        change(*held);

    const auto found = m_shotIdMap.find(shotID);
    if (found == m_shotIdMap.end() || found->second < 0 || found->second >= m_model->rowCount())
        return false;
    change(m_model->GetShot(found->second));
    m_model->UpdateData(found->second, found->second);
    return true;
}

void DownloadMonitorPanel::SetUpdateEnable(bool isEnable)
{
    ui.btUpdate->setEnabled(isEnable);
}

void DownloadMonitorPanel::ToSortItemAndOrder(SortOrder order, ShotSortItem& item, ShotSortOrder& sortOrder)
{
    ShotSortChoice::ToItemAndOrder(order, item, sortOrder);
}

DownloadMonitorPanel::SortOrder DownloadMonitorPanel::ToSortOrder(ShotSortItem item, ShotSortOrder order)
{
    return static_cast<SortOrder>(ShotSortChoice::FromItemAndOrder(item, order));
}

void DownloadMonitorPanel::SortShotList(std::vector<ShotInfo>& shots, SortOrder order)
{
    SortByOrder(shots, order);
}

void DownloadMonitorPanel::SortShotList(std::vector<DownloadShotListModel::Row>& rows, SortOrder order)
{
    SortByOrder(rows, order);
}

QString DownloadMonitorPanel::MakeFrameRateString(int frameRateVal, int frameRateScale, int scanningMethod) const
{
    return DownloadShotListModel::MakeFrameRateString(frameRateVal, frameRateScale, scanningMethod);
}

void DownloadMonitorPanel::SortShotList(DownloadShotListModel::ColumnType column, Trellick::ShotSortOrder order)
{
    std::vector<ShotInfo> shown = GetVisibleShots();
    if (shown.empty())
        return;
    m_model->SetSortStatus(column, order);
    if (column == DownloadShotListModel::Combine)
        SortShotsByKey(shown, order, CombineRank);
    else if (column == DownloadShotListModel::Transcode)
        SortShotsByKey(shown, order, TranscodeRank);
    else if (column >= DownloadShotListModel::Updated && column <= DownloadShotListModel::Memo)
        ShotTextColumns::Sort(shown, static_cast<ShotTextColumns::Column>(column - DownloadShotListModel::Updated),
                              order);
    m_model->ClearData();
    m_model->AddData(std::move(shown));
    AppendDummyRowWhenScrolling();
    RebuildShotIdMap();
    ui.tblShot->horizontalHeader()->viewport()->update();
}

void DownloadMonitorPanel::UpdateFilterSetting(bool toFilter)
{
    if (toFilter)
        ShotFilterForm::ReadFilter(ui, m_filterSettings);
    else
        ShotFilterForm::ShowFilter(ui, m_filterSettings);
}

void DownloadMonitorPanel::RequestShotListUpdate()
{
    UpdateFilterSetting(true);
    if (Trellick::IAppController* pController = ViewContext::GetAppController())
        pController->UpdateDownloadShotList(m_filterSettings);
}

void DownloadMonitorPanel::OnUpdateClicked()
{
    if (ui.chkFrom->isChecked() && ui.chkTo->isChecked() && ui.calFrom->date() > ui.calTo->date())
    {
        ViewUtil::OpenNotice(this, tr("ApplicationInfoSettingDateErrorMsg"),
                             QCoreApplication::translate("Common", "Error"), QMessageBox::Critical);
        return;
    }
    RequestShotListUpdate();
    SetGroupBoxToolTip();
    ClearSortArrow();
}

bool DownloadMonitorPanel::IsVisibleShot(const ShotInfo& shot) const
{
    switch (static_cast<ShotStatus>(ui.cbStatus->currentData().toInt()))
    {
    case ShotStatus::Combining:
    case ShotStatus::Error:
        if (static_cast<int>(shot.Status) != ui.cbStatus->currentData().toInt())
            return false;
        break;
    case ShotStatus::Combined:
        if (!shot.IsCombined)
            return false;
        break;
    case ShotStatus::Transcoded:
        if (!shot.IsTranscoded)
            return false;
        break;
    default:
        break;
    }

    if (m_filterSettings.IsStartDateEnabled || m_filterSettings.IsEndDateEnabled)
    {
        // The upload day as written, whatever its offset.
        Trellick::Model::DateTimeOffset uploaded{};
        if (shot.Updated.empty() || !Trellick::Model::ModelUtil::ParseDateTimeOffset(shot.Updated.c_str(), uploaded))
            return false;
        const QDate day = ShotFilterForm::Day(uploaded);
        if (!day.isValid())
            return false;
        if (m_filterSettings.IsStartDateEnabled && day < ShotFilterForm::Day(m_filterSettings.StartDate))
            return false;
        if (m_filterSettings.IsEndDateEnabled && day > ShotFilterForm::Day(m_filterSettings.EndDate))
            return false;
    }

    if (!m_filterSettings.User.empty() && shot.Metadata.Author != m_filterSettings.User)
        return false;
    if (!m_filterSettings.Media.empty() && shot.Metadata.Media != m_filterSettings.Media)
        return false;
    return true;
}

std::vector<DownloadMonitorPanel::ShotInfo> DownloadMonitorPanel::GetVisibleShots() const
{
    std::vector<ShotInfo> shown;
    // Sized once: the list can hold ten thousand shots, and a growing vector
    // would hold up to twice that while it moves them.
    shown.reserve(static_cast<size_t>(std::count_if(m_shotList.begin(), m_shotList.end(),
                                                    [this](const ShotInfo& shot) { return IsVisibleShot(shot); })));
    for (const ShotInfo& shot : m_shotList)
    {
        if (IsVisibleShot(shot))
            shown.push_back(shot);
    }
    return shown;
}

void DownloadMonitorPanel::AppendDummyRowWhenScrolling()
{
    if (m_shotCount > 0 && ui.tblShot->m_isVerticalScrollBarShown)
        m_model->SetDummyData();
}

void DownloadMonitorPanel::RebuildShotIdMap()
{
    m_shotIdMap.clear();
    for (int row = 0; row < m_model->rowCount(); ++row)
    {
        const ShotInfo& shot = m_model->GetShot(row);
        if (!DownloadShotListModel::IsDummy(shot))
            m_shotIdMap.emplace(shot.ShotID, row);
    }
}

void DownloadMonitorPanel::UpdateUserList()
{
    UpdateChoiceList(*ui.cbUsr, &Trellick::ShotMetadata::Author, m_filterSettings.User, m_isFirstUserList);
}

void DownloadMonitorPanel::UpdateMediaList()
{
    UpdateChoiceList(*ui.cbMedia, &Trellick::ShotMetadata::Media, m_filterSettings.Media, m_isFirstMediaList);
}

void DownloadMonitorPanel::UpdateChoiceList(QComboBox& combo, std::string Trellick::ShotMetadata::*field,
                                            const std::string& chosen, bool& isFirst)
{
    QStringList texts;
    for (const ShotInfo& shot : m_shotList)
    {
        const QString text = QString::fromStdString(shot.Metadata.*field);
        if (!text.isEmpty() && !texts.contains(text))
            texts.append(text);
    }
    texts.sort(Qt::CaseSensitive);
    texts.prepend(tr("All"));
    WidgetUtil::SetItems(combo, texts, true);
    if (!isFirst)
        return;
    // The first list after a clearing selects the applied filter again.
    combo.setCurrentIndex(ShotFilterForm::FindEntry(combo, chosen));
    isFirst = false;
}

void DownloadMonitorPanel::UpdateTotalShotCount()
{
    const std::vector<DownloadShotListModel::Row>& rows = m_model->GetRows();
    m_shotCount = static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const DownloadShotListModel::Row& row) {
        return !DownloadShotListModel::IsDummy(*row);
    }));
    ui.lblShotCount->setText(QString::asprintf("%d", m_shotCount));
}

void DownloadMonitorPanel::SetGroupBoxToolTip()
{
    m_groupBoxToolTip = ShotFilterForm::ShowSummary(ui, tr("User"), tr("Media"), tr("SortOrder")).toStdString();
}

void DownloadMonitorPanel::SetEnableGroupBoxTooltip()
{
    ui.grpFiltering->setToolTip(ui.chkGroup->isChecked() ? QString() : QString::fromStdString(m_groupBoxToolTip));
}

void DownloadMonitorPanel::OnHeaderClicked(int section)
{
    if (section <= DownloadShotListModel::Thumbnail || section >= DownloadShotListModel::ColumnCount)
        return;
    if (section == m_headerSortColumn)
    {
        m_headerSortOrder =
            m_headerSortOrder == ShotSortOrder::Ascending ? ShotSortOrder::Descending : ShotSortOrder::Ascending;
    }
    else
    {
        m_headerSortOrder = ShotSortOrder::Ascending;
        m_model->SetSortStatus(-1, ShotSortOrder::None);
        ui.tblShot->horizontalHeader()->viewport()->update();
        ui.tblShot->horizontalHeader()->reset();
    }
    SortShotList(static_cast<DownloadShotListModel::ColumnType>(section), m_headerSortOrder);
    m_headerSortColumn = section;
}

void DownloadMonitorPanel::OnSelectionChanged()
{
    const int row = WidgetUtil::GetTopRow(*ui.tblShot);
    if (row < 0 || row >= m_model->rowCount() || m_model->GetShot(row).ThumbnailPath.empty())
    {
        ui.lblShotThumbnail->setPixmap(QPixmap());
        return;
    }
    WidgetUtil::SetImage(*ui.lblShotThumbnail, m_model->GetShot(row).ThumbnailPath);
}

void DownloadMonitorPanel::OnVerticalScrollBarShowed(bool isShow)
{
    if (!isShow)
        m_model->ClearDummyData();
    else if (m_shotCount > 0 && ui.btUpdate->isEnabled())
        m_model->SetDummyData();
}

void DownloadMonitorPanel::ClearSortArrow()
{
    m_model->SetSortStatus(0, ShotSortOrder::None);
    ui.tblShot->horizontalHeader()->viewport()->update();
}
