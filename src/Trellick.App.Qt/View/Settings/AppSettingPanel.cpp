/*
 * Fills the application settings panel from the configuration and writes the user's edits back
 * when Apply is clicked. Values travel as one struct, from ReadValues to ShowValues on load and
 * from TakeValues to WriteValues on save, so reading is finished before the other side changes.
 * The constructor fills the combo boxes before it connects its handlers, then loads; each
 * activation loads again. The three folder level boxes share one rule, run when an index changes,
 * that swaps a folder kind chosen twice and lets None end the chain. The rule depends on the
 * remembered row of each level.
 */
#include "View/Settings/AppSettingPanel.h"

#include <algorithm>

#include <QSignalBlocker>

#include "Controller/IAppController.h"
#include "Settings/Config.h"
#include "Settings/SettingsBuilder.h"
#include "View/Settings/ConfigurationSnapshot.h"
#include "View/Settings/FolderChooser.h"
#include "View/Settings/SettingsPanelUtil.h"
#include "View/ViewContext.h"
#include "View/WidgetUtil.h"

namespace {

using Helper = appfw::config::ConfigurationHelper;
using Type = ConfigurationSnapshot::Type;

// Parses and prints the stored dates alike, so a date saved by TakeValues reads back unchanged in
// ShownDate. Capital MM means months; in Qt lower-case mm means minutes.
constexpr char kDateFormat[] = "yyyy/MM/dd";
const char* const kLevelKeys[] = {"Local.Download.DirectoryName.Level1", "Local.Download.DirectoryName.Level2",
                                  "Local.Download.DirectoryName.Level3"};

// The keys the panel writes, in the order it writes them.
const std::vector<ConfigurationSnapshot::Key> kWrittenKeys = {
    {"Local.Download.IsDirectoryPathEnabled", Type::Flag},
    {"Local.Download.DirectoryPath", Type::Text},
    {kLevelKeys[0], Type::Text},
    {kLevelKeys[1], Type::Text},
    {kLevelKeys[2], Type::Text},
    {"Local.Monitor.MonitoringInterval", Type::Number},
    {"Local.ClipCombine.IsAutoCombine", Type::Flag},
    {"Local.Transcode.IsAutoTranscode", Type::Flag},
    {"Local.AutoDownload.IsEnabled", Type::Flag},
    {"Local.AutoDownload.IsStartDateEnabled", Type::Flag},
    {"Local.AutoDownload.StartDate", Type::Text},
    {"Local.AutoDownload.IsEndDateEnabled", Type::Flag},
    {"Local.AutoDownload.EndDate", Type::Text},
    {"Local.ClipCombine.FileNameRule", Type::Number},
    {"Local.ClipCombine.SpecifiedName", Type::Text},
    {"Local.Misc.ParallelDownloadClips", Type::Number},
    {"Local.ListColumn.IsDisplayLocation", Type::Flag},
};

appfw::config::IConfiguration* Configuration()
{
    return Trellick::Configuration::Config::Target.Get();
}

std::string Text(const char* id)
{
    return Helper::GetValue<std::string>(Configuration(), id);
}

void SetText(const char* id, const std::string& value)
{
    Helper::SetValue<const char*>(Configuration(), id, value.c_str());
}

// Empty or unreadable text falls back to today: "2024/02/30" names no real day, so today is shown.
// The next Apply then stores the date shown.
QDate ShownDate(const std::string& text)
{
    const QDate date = QDate::fromString(QString::fromStdString(text), kDateFormat);
    return date.isValid() ? date : QDate::currentDate();
}

// A specified name must make a file name of its own: not empty, no leading
// full stop and none of the characters that file systems or paths reserve.
bool IsValidSpecifiedName(const QString& name)
{
    static const QString reserved = QStringLiteral("\u00A5\\/:*?\"<>|");
    if (name.isEmpty() || name.startsWith('.'))
        return false;
    for (const QChar c : name)
    {
        if (reserved.contains(c))
            return false;
    }
    return true;
}

} // namespace

// The order matters: the form must exist before its widgets are used, the remembered rows must be
// read before InitWidgets selects them, and the handlers are connected after that so that filling
// the boxes does not run the level rule.
AppSettingPanel::AppSettingPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::ApplicationSetting, pViewController, pParent)
{
    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);

    // Row number and val agree, with None at row 0. The lookups return 0 when they find nothing,
    // and the level rule treats val 0 as the end of the chain, so None must stay first. The middle
    // text is what the configuration stores.
    m_folderStructures.clear();
    m_folderStructures.push_back({tr("FolderStructure.None"), "none", 0});
    m_folderStructures.push_back({tr("FolderStructure.CreateDate"), "date", 1});
    m_folderStructures.push_back({tr("FolderStructure.Author"), "author", 2});
    m_folderStructures.push_back({tr("FolderStructure.DeviceModelName"), "device", 3});

    SettingsPanelUtil::Guard(*this, [this]() {
        // Collected in locals first, so a key that cannot be read leaves all three remembered rows
        // as they were instead of a mix.
        int indices[3];
        for (int level = 0; level < 3; ++level)
            indices[level] = GetFolderStructureIndexByConfig(Text(kLevelKeys[level]));
        m_saveDirLv1Index = indices[0];
        m_saveDirLv2Index = indices[1];
        m_saveDirLv3Index = indices[2];
    });

    InitWidgets();
    WidgetUtil::SetComboBoxToolTip(*this);
    SetCustomFontSize();
    InitEventHandling();
    UpdateData(false);
}

// Reads the configuration again on each visit, so edits left without Apply are replaced by the
// stored values.
void AppSettingPanel::OnActivated()
{
    UpdateData(false);
}

void AppSettingPanel::InitWidgets()
{
    // The number is kept as item data as well as text; ShowValues finds the row by it and
    // TakeValues reads it back, so neither depends on the row order.
    for (int seconds : {10, 60, 300, 600})
        ui.monitoringIntervalComboBox->addItem(QString::number(seconds), seconds);
    for (int clips : {1, 2, 3})
        ui.threadNumberComboBox->addItem(QString::number(clips), clips);
    ui.lbFolderStructure->setText(tr("FolderStructure"));

    const int remembered[] = {m_saveDirLv1Index, m_saveDirLv2Index, m_saveDirLv3Index};
    QComboBox* const levels[] = {ui.cbSaveDirLv1, ui.cbSaveDirLv2, ui.cbSaveDirLv3};
    for (int level = 0; level < 3; ++level)
    {
        for (const FolderStructureItem& item : m_folderStructures)
            levels[level]->addItem(item.disp, item.val);
        levels[level]->setCurrentIndex(remembered[level]);
    }
    ui.cbSaveDirLv1->setEnabled(true);
    UpdateLevelEnabling();
}

void AppSettingPanel::SetCustomFontSize()
{
    for (QWidget* pHeading : std::initializer_list<QWidget*>{ui.label_3, ui.label_2, ui.label})
        WidgetUtil::SetFontSize(*pHeading, 12);
    for (QWidget* pWidget : std::initializer_list<QWidget*>{
             ui.clipConnectCheckBox, ui.autoTranscodeCheckBox, ui.autoDownloadDisableRadioButton,
             ui.autoDownloadEnableRadioButton, ui.autoDownloadStartDateCheckBox, ui.autoDownloadEndDateCheckBox,
             ui.autoDownloadStartDateEdit, ui.autoDownloadEndDateEdit, ui.fileNameRadioButton,
             ui.userCllipNameRadioButton, ui.specifiedNameRadioButton})
        WidgetUtil::SetFontSize(*pWidget, 9);
}

// Check boxes and radio buttons use clicked, which setChecked does not emit; UpdateData therefore
// emits it by hand after a load. currentIndexChanged does fire on changes made by code, which is
// why UpdateSaveDirLevel blocks it.
void AppSettingPanel::InitEventHandling()
{
    connect(ui.downloadFolderCheckBox, &QCheckBox::clicked, this, &AppSettingPanel::OnDownloadFolderClicked);
    connect(ui.downloadFolderSelectButton, &QPushButton::clicked, this, &AppSettingPanel::OnDownloadFolderSelect);
    connect(ui.allDataDeleteButton, &QPushButton::clicked, this, &AppSettingPanel::DeleteData);
    connect(ui.databaseAllClearButton, &QPushButton::clicked, this, &AppSettingPanel::ClearDatabaseAll);
    connect(ui.autoDownloadStartDateCheckBox, &QCheckBox::clicked, this, [this]() {
        ui.autoDownloadStartDateEdit->setEnabled(ui.autoDownloadStartDateCheckBox->isChecked());
    });
    connect(ui.autoDownloadEndDateCheckBox, &QCheckBox::clicked, this, [this]() {
        ui.autoDownloadEndDateEdit->setEnabled(ui.autoDownloadEndDateCheckBox->isChecked());
    });
    connect(ui.databaseClearButton, &QPushButton::clicked, this, &AppSettingPanel::ClearDatabaseByDate);
    for (QRadioButton* pButton : {ui.userCllipNameRadioButton, ui.fileNameRadioButton, ui.specifiedNameRadioButton})
    {
        connect(pButton, &QRadioButton::clicked, this, [this]() {
            ui.specifiedNameTextEdit->setEnabled(ui.specifiedNameRadioButton->isChecked());
        });
    }
    connect(ui.applyButton, &QPushButton::clicked, this, &AppSettingPanel::ApplySettings);
    connect(ui.cbSaveDirLv1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AppSettingPanel::UpdateSaveDirLv1);
    connect(ui.cbSaveDirLv2, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AppSettingPanel::UpdateSaveDirLv2);
    connect(ui.cbSaveDirLv3, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AppSettingPanel::UpdateSaveDirLv3);
}

// With save true, the widgets' values go to the configuration without validation; with false, the
// configuration is shown in the widgets and the settings built from it go to the controller.
void AppSettingPanel::UpdateData(bool save)
{
    SettingsPanelUtil::Guard(*this, [this, save]() {
        if (save)
        {
            const Values values = TakeValues();
            ConfigurationSnapshot(Configuration(), kWrittenKeys).Write([&values]() { WriteValues(values); });
            return;
        }
        // Every key is read before a widget changes: a missing key leaves the panel as it was.
        const Values values = ReadValues();
        ShowValues(values);
        // A count the choice does not offer is stored as the count shown.
        Helper::SetValue<int>(Configuration(), "Local.Misc.ParallelDownloadClips",
                              ui.threadNumberComboBox->currentData().toInt());
        // Emitting clicked runs the handlers that decide which fields are enabled. Its false
        // argument has no effect, since those handlers read isChecked. This must follow
        // ShowValues: the level rule may have enabled a level box that an unchecked folder box has
        // to disable again.
        for (QAbstractButton* pButton : std::initializer_list<QAbstractButton*>{
                 ui.downloadFolderCheckBox, ui.autoDownloadStartDateCheckBox, ui.autoDownloadEndDateCheckBox,
                 ui.userCllipNameRadioButton, ui.fileNameRadioButton, ui.specifiedNameRadioButton})
            emit pButton->clicked(false);
        UpdateSettings();
    });
}

// Reads the same 17 keys that WriteValues writes; a setting added here belongs there too, and in
// ShowValues, TakeValues and kWrittenKeys.
AppSettingPanel::Values AppSettingPanel::ReadValues()
{
    Values values;
    values.isDirectoryPathEnabled = Helper::GetValue<bool>(Configuration(), "Local.Download.IsDirectoryPathEnabled");
    values.directoryPath = Text("Local.Download.DirectoryPath");
    for (int level = 0; level < 3; ++level)
        values.levels[level] = Text(kLevelKeys[level]);
    values.monitoringInterval = Helper::GetValue<int>(Configuration(), "Local.Monitor.MonitoringInterval");
    values.parallelDownloadClips = Helper::GetValue<int>(Configuration(), "Local.Misc.ParallelDownloadClips");
    values.isAutoCombine = Helper::GetValue<bool>(Configuration(), "Local.ClipCombine.IsAutoCombine");
    values.isAutoTranscode = Helper::GetValue<bool>(Configuration(), "Local.Transcode.IsAutoTranscode");
    values.isAutoDownload = Helper::GetValue<bool>(Configuration(), "Local.AutoDownload.IsEnabled");
    values.isStartDateEnabled = Helper::GetValue<bool>(Configuration(), "Local.AutoDownload.IsStartDateEnabled");
    values.startDate = Text("Local.AutoDownload.StartDate");
    values.isEndDateEnabled = Helper::GetValue<bool>(Configuration(), "Local.AutoDownload.IsEndDateEnabled");
    values.endDate = Text("Local.AutoDownload.EndDate");
    values.fileNameRule = Helper::GetValue<int>(Configuration(), "Local.ClipCombine.FileNameRule");
    values.specifiedName = Text("Local.ClipCombine.SpecifiedName");
    values.isDisplayLocation = Helper::GetValue<bool>(Configuration(), "Local.ListColumn.IsDisplayLocation");
    return values;
}

void AppSettingPanel::ShowValues(const Values& values)
{
    ui.downloadFolderCheckBox->setChecked(values.isDirectoryPathEnabled);
    ui.downloadFolderTextEdit->setText(QString::fromStdString(values.directoryPath));
    // With their notifications: the level rule runs for each level that changes.
    QComboBox* const levels[] = {ui.cbSaveDirLv1, ui.cbSaveDirLv2, ui.cbSaveDirLv3};
    // Set from the first level on, because None at one level resets those after it. From date,
    // author, device to author, date, none, the first step already swaps the first two, and the
    // last ends the chain.
    for (int level = 0; level < 3; ++level)
        levels[level]->setCurrentIndex(GetFolderStructureIndexByConfig(values.levels[level]));
    // findData gives -1 for a value the box does not offer, and max turns that into the first row:
    // a stored interval of 30 shows as 10.
    ui.monitoringIntervalComboBox->setCurrentIndex(
        std::max(0, ui.monitoringIntervalComboBox->findData(values.monitoringInterval)));
    // The same fallback: a stored 4 shows as 1, which UpdateData then writes back.
    ui.threadNumberComboBox->setCurrentIndex(std::max(0, ui.threadNumberComboBox->findData(values.parallelDownloadClips)));
    ui.clipConnectCheckBox->setChecked(values.isAutoCombine);
    ui.autoTranscodeCheckBox->setChecked(values.isAutoTranscode);
    // Both buttons are set because Qt ignores setChecked(false) on the checked button of an
    // exclusive group; checking its partner is what turns it off.
    ui.autoDownloadEnableRadioButton->setChecked(values.isAutoDownload);
    ui.autoDownloadDisableRadioButton->setChecked(!values.isAutoDownload);
    ui.autoDownloadStartDateCheckBox->setChecked(values.isStartDateEnabled);
    ui.autoDownloadStartDateEdit->setDate(ShownDate(values.startDate));
    ui.autoDownloadEndDateCheckBox->setChecked(values.isEndDateEnabled);
    ui.autoDownloadEndDateEdit->setDate(ShownDate(values.endDate));
    // Rule 0 selects the file name, 1 the user clip name and 2 the specified name; TakeValues maps
    // them back the same way.
    ui.fileNameRadioButton->setChecked(values.fileNameRule == 0);
    ui.userCllipNameRadioButton->setChecked(values.fileNameRule == 1);
    ui.specifiedNameRadioButton->setChecked(values.fileNameRule == 2);
    ui.specifiedNameTextEdit->setText(QString::fromStdString(values.specifiedName));
    ui.cbIsGetGPS->setChecked(values.isDisplayLocation);
}

AppSettingPanel::Values AppSettingPanel::TakeValues() const
{
    // Gives the row's configuration text, not its translated label, so the saved value does not
    // change with the interface language. A box without a selection (row -1) counts as none.
    const auto config = [this](const QComboBox& combo) {
        const int row = combo.currentIndex();
        return row >= 0 && row < static_cast<int>(m_folderStructures.size())
                   ? m_folderStructures[static_cast<size_t>(row)].config.toStdString()
                   : std::string("none");
    };
    Values values;
    values.isDirectoryPathEnabled = ui.downloadFolderCheckBox->isChecked();
    values.directoryPath = ui.downloadFolderTextEdit->text().toStdString();
    values.levels[0] = config(*ui.cbSaveDirLv1);
    values.levels[1] = config(*ui.cbSaveDirLv2);
    values.levels[2] = config(*ui.cbSaveDirLv3);
    values.monitoringInterval = ui.monitoringIntervalComboBox->currentData().toInt();
    values.parallelDownloadClips = ui.threadNumberComboBox->currentData().toInt();
    values.isAutoCombine = ui.clipConnectCheckBox->isChecked();
    values.isAutoTranscode = ui.autoTranscodeCheckBox->isChecked();
    values.isAutoDownload = ui.autoDownloadEnableRadioButton->isChecked();
    values.isStartDateEnabled = ui.autoDownloadStartDateCheckBox->isChecked();
    // The date is taken even when its check box is off, so the chosen day is still there when the
    // user turns the limit on again.
    values.startDate = ui.autoDownloadStartDateEdit->date().toString(kDateFormat).toStdString();
    values.isEndDateEnabled = ui.autoDownloadEndDateCheckBox->isChecked();
    values.endDate = ui.autoDownloadEndDateEdit->date().toString(kDateFormat).toStdString();
    values.fileNameRule =
        ui.userCllipNameRadioButton->isChecked() ? 1 : (ui.specifiedNameRadioButton->isChecked() ? 2 : 0);
    values.specifiedName = ui.specifiedNameTextEdit->text().toStdString();
    values.isDisplayLocation = ui.cbIsGetGPS->isChecked();
    return values;
}

// Runs inside ConfigurationSnapshot::Write, which is given the keys in kWrittenKeys; a key written
// here but absent there would not be covered when a failed write is taken back.
void AppSettingPanel::WriteValues(const Values& values)
{
    Helper::SetValue<bool>(Configuration(), "Local.Download.IsDirectoryPathEnabled", values.isDirectoryPathEnabled);
    SetText("Local.Download.DirectoryPath", values.directoryPath);
    for (int level = 0; level < 3; ++level)
        SetText(kLevelKeys[level], values.levels[level]);
    Helper::SetValue<int>(Configuration(), "Local.Monitor.MonitoringInterval", values.monitoringInterval);
    Helper::SetValue<bool>(Configuration(), "Local.ClipCombine.IsAutoCombine", values.isAutoCombine);
    Helper::SetValue<bool>(Configuration(), "Local.Transcode.IsAutoTranscode", values.isAutoTranscode);
    Helper::SetValue<bool>(Configuration(), "Local.AutoDownload.IsEnabled", values.isAutoDownload);
    Helper::SetValue<bool>(Configuration(), "Local.AutoDownload.IsStartDateEnabled", values.isStartDateEnabled);
    SetText("Local.AutoDownload.StartDate", values.startDate);
    Helper::SetValue<bool>(Configuration(), "Local.AutoDownload.IsEndDateEnabled", values.isEndDateEnabled);
    SetText("Local.AutoDownload.EndDate", values.endDate);
    Helper::SetValue<int>(Configuration(), "Local.ClipCombine.FileNameRule", values.fileNameRule);
    SetText("Local.ClipCombine.SpecifiedName", values.specifiedName);
    Helper::SetValue<int>(Configuration(), "Local.Misc.ParallelDownloadClips", values.parallelDownloadClips);
    Helper::SetValue<bool>(Configuration(), "Local.ListColumn.IsDisplayLocation", values.isDisplayLocation);
}

void AppSettingPanel::UpdateSettings()
{
    if (Trellick::IAppController* pController = ViewContext::GetAppController())
        pController->SetAppSettings(Trellick::SettingsBuilder::BuildAppSettings(Configuration()));
}

// Returns all problems at once, parted by blank lines, or an empty string when the input can be
// applied.
QString AppSettingPanel::ValidateInput() const
{
    QString errors;
    const auto add = [&errors](const QString& message) {
        if (!errors.isEmpty())
            errors += "\n\n";
        errors += message;
    };
    if (ui.downloadFolderTextEdit->text().isEmpty())
        add(tr("ApplicationInfoBlankErrorMsg"));
    // The dates are compared only when automatic download and both limits are on. Start and end on
    // the same day pass: 2024/05/01 to 2024/05/01 is accepted, 2024/05/02 to 2024/05/01 is not.
    if (ui.autoDownloadEnableRadioButton->isChecked() && ui.autoDownloadStartDateCheckBox->isChecked() &&
        ui.autoDownloadEndDateCheckBox->isChecked() &&
        ui.autoDownloadEndDateEdit->date() < ui.autoDownloadStartDateEdit->date())
        add(tr("ApplicationInfoSettingDateErrorMsg"));
    if (ui.specifiedNameRadioButton->isChecked() && !IsValidSpecifiedName(ui.specifiedNameTextEdit->text()))
        add(tr("SpecifiedNameInvalidErrorMsg"));
    return errors;
}

// Nothing is changed until a controller is at hand and the input is valid. Saving, the header and
// the controller come after the guarded write has succeeded, so a failure there leaves the
// controller with the settings it had.
void AppSettingPanel::ApplySettings()
{
    Trellick::IAppController* pController = SettingsPanelUtil::GetStoppedController(*this, tr("DownloadRunningApplyErrorMsg"));
    if (pController == nullptr)
        return;
    const QString errors = ValidateInput();
    if (!errors.isEmpty())
    {
        SettingsPanelUtil::ShowError(*this, errors);
        return;
    }

    Trellick::AppSettings settings;
    const bool written = SettingsPanelUtil::Guard(*this, [this, &settings]() {
        const Values values = TakeValues();
        // The settings are built before anything is saved: a key that cannot be
        // read takes every written key back.
        ConfigurationSnapshot(Configuration(), kWrittenKeys).Write([&values, &settings]() {
            WriteValues(values);
            settings = Trellick::SettingsBuilder::BuildAppSettings(Configuration());
        });
    });
    if (!written)
        return;
    SettingsPanelUtil::SaveConfiguration(*this);
    SettingsPanelUtil::UpdateMainWindowHeader(*this);
    pController->SetAppSettings(settings);
}

void AppSettingPanel::UpdateSaveDirLv1()
{
    UpdateSaveDirLevel(0);
}

void AppSettingPanel::UpdateSaveDirLv2()
{
    UpdateSaveDirLevel(1);
}

void AppSettingPanel::UpdateSaveDirLv3()
{
    UpdateSaveDirLevel(2);
}

// Applies the level rule after the box of the given level (0 to 2) has changed. A kind already
// shown by another box is swapped: with Date, Author, Device, choosing Author in the first box
// puts Date, its former kind, in the second. None in the first or second box resets the boxes
// after it. The remembered rows must follow each change made here, or the next swap would hand out
// an outdated kind.
void AppSettingPanel::UpdateSaveDirLevel(int level)
{
    QComboBox* const combos[] = {ui.cbSaveDirLv1, ui.cbSaveDirLv2, ui.cbSaveDirLv3};
    int* const remembered[] = {&m_saveDirLv1Index, &m_saveDirLv2Index, &m_saveDirLv3Index};
    // The rule's own changes do not run it again.
    const QSignalBlocker block1(ui.cbSaveDirLv1);
    const QSignalBlocker block2(ui.cbSaveDirLv2);
    const QSignalBlocker block3(ui.cbSaveDirLv3);

    // A row of -1 means that the box has no selection, so there is nothing to apply.
    const int changed = combos[level]->currentIndex();
    if (changed < 0)
        return;
    if (GetFolderStructureVal(changed) == 0 && level < 2)
    {
        // None ends the chain: the later levels follow it.
        for (int later = level + 1; later < 3; ++later)
        {
            combos[later]->setCurrentIndex(changed);
            combos[later]->setEnabled(false);
            *remembered[later] = changed;
        }
        *remembered[level] = changed;
        return;
    }

    // The other box gets the row this one had. If that was None, a free kind is taken instead:
    // with Date, Author, None, choosing Author in the third box makes the second Device, since
    // Date and Author are already shown.
    int replacement = *remembered[level];
    if (GetFolderStructureVal(replacement) == 0)
        replacement = GetUnAssignedFolderStructureIndex();
    static const int kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int other : kOthers[level])
    {
        if (combos[other]->currentIndex() == changed)
        {
            combos[other]->setCurrentIndex(replacement);
            *remembered[other] = replacement;
            break;
        }
    }
    if (level == 0)
    {
        // A real kind in the first box opens the second. The third stays shut while the second is
        // still None, as it is right after the chain was reset.
        ui.cbSaveDirLv2->setEnabled(true);
        ui.cbSaveDirLv3->setEnabled(GetFolderStructureVal(ui.cbSaveDirLv2->currentIndex()) != 0);
    }
    else if (level == 1)
    {
        ui.cbSaveDirLv3->setEnabled(true);
    }
    *remembered[level] = changed;
}

// Works from what the boxes show: Date, None, None enables the second and not the third; None in
// the first box disables both.
void AppSettingPanel::UpdateLevelEnabling()
{
    const bool second = GetFolderStructureVal(ui.cbSaveDirLv1->currentIndex()) != 0;
    ui.cbSaveDirLv2->setEnabled(second);
    ui.cbSaveDirLv3->setEnabled(second && GetFolderStructureVal(ui.cbSaveDirLv2->currentIndex()) != 0);
}

// Turning the option off disables all three level boxes but keeps their rows; turning it on again
// enables them as far as the chain reaches.
void AppSettingPanel::OnDownloadFolderClicked()
{
    const bool enabled = ui.downloadFolderCheckBox->isChecked();
    ui.downloadFolderTextEdit->setEnabled(enabled);
    ui.downloadFolderSelectButton->setEnabled(enabled);
    ui.cbSaveDirLv1->setEnabled(enabled);
    if (enabled)
    {
        UpdateLevelEnabling();
        return;
    }
    ui.cbSaveDirLv2->setEnabled(false);
    ui.cbSaveDirLv3->setEnabled(false);
}

void AppSettingPanel::OnDownloadFolderSelect()
{
    const QString folder = FolderChooser::Choose(this, tr("FolderSelect"));
    if (folder.isEmpty())
        return;
    ui.downloadFolderTextEdit->setText(folder);
    // Shows the start of a path that is longer than the field.
    ui.downloadFolderTextEdit->setCursorPosition(0);
}

// A row outside the list, such as the -1 of a box without a selection, counts as None.
int AppSettingPanel::GetFolderStructureVal(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_folderStructures.size()))
        return 0;
    return m_folderStructures[static_cast<size_t>(row)].val;
}

// Text that matches no entry gives row 0, None; the comparison is exact, so "Date" does not match
// "date".
int AppSettingPanel::GetFolderStructureIndexByConfig(const std::string& config) const
{
    for (size_t row = 0; row < m_folderStructures.size(); ++row)
    {
        if (m_folderStructures[row].config.toStdString() == config)
            return static_cast<int>(row);
    }
    return 0;
}

int AppSettingPanel::GetFolderStructureIndexByVal(int val) const
{
    for (size_t row = 0; row < m_folderStructures.size(); ++row)
    {
        if (m_folderStructures[row].val == val)
            return static_cast<int>(row);
    }
    return 0;
}

// Compares the translated label, so the result depends on the interface language.
int AppSettingPanel::GetFolderStructureIndexByDisp(const std::string& disp) const
{
    for (size_t row = 0; row < m_folderStructures.size(); ++row)
    {
        if (m_folderStructures[row].disp.toStdString() == disp)
            return static_cast<int>(row);
    }
    return 0;
}

// Returns the first kind that no box shows. When the level rule uses the result, two boxes share a
// row, so at most two of the three kinds are taken and one is free.
int AppSettingPanel::GetUnAssignedFolderStructureIndex() const
{
    const int shown[] = {ui.cbSaveDirLv1->currentIndex(), ui.cbSaveDirLv2->currentIndex(),
                         ui.cbSaveDirLv3->currentIndex()};
    for (size_t row = 0; row < m_folderStructures.size(); ++row)
    {
        const int index = static_cast<int>(row);
        if (m_folderStructures[row].val != 0 && std::find(std::begin(shown), std::end(shown), index) == std::end(shown))
            return index;
    }
    // Every folder kind is in use: the one valid row left is "none".
    return 0;
}

// A null QDate means that the limit is off. The value comes from the widgets, so it can differ
// from the stored one until Apply.
QDate AppSettingPanel::GetAutoDownloadStartDate() const
{
    return ui.autoDownloadStartDateCheckBox->isChecked() ? ui.autoDownloadStartDateEdit->date() : QDate();
}

QDate AppSettingPanel::GetAutoDownloadEndDate() const
{
    return ui.autoDownloadEndDateCheckBox->isChecked() ? ui.autoDownloadEndDateEdit->date() : QDate();
}
