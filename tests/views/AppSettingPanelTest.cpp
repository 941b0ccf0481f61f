/*
 * Works the application settings panel through its own widgets and checks what it shows, what it
 * stores under the configuration keys, which message boxes come up and which settings reach the
 * controller. Values a test needs at the start are set with Override before the panel loads,
 * because loading reads the keys. Loading also pushes settings to the controller once, so a push
 * made by Apply is the second. The fixture's records of boxes, saves, header updates and pushes
 * then tell how far an Apply got. The last test uses the panel inside the main window, where the
 * header label itself shows the result.
 */
#include "SettingsPanelFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "MainWindowFixture.h"
#include "View/Settings/AppSettingPanel.h"
#include "View/Settings/FolderChooser.h"

namespace {

// Short forms for the combo boxes, the folder levels, the folder chooser and the Apply button. The
// widgets are found by name, so a name changed in the panel has to be changed here too.
class AppSettingPanelTest : public SettingsPanelFixture<AppSettingPanel>
{
protected:
    // The handler is set on the FolderChooser class and not on one object, so without this it
    // would still answer in the tests that follow.
    ~AppSettingPanelTest() override { FolderChooser::SetHandler(nullptr); }

    QComboBox* Combo(const char* name) { return Find<QComboBox>(name); }
    QStringList Levels()
    {
        // These are the shown texts, not the stored values: a level stored as "date" reads "Create
        // Date" here.
        return {Combo("cbSaveDirLv1")->currentText(), Combo("cbSaveDirLv2")->currentText(),
                Combo("cbSaveDirLv3")->currentText()};
    }
    // Takes the stored spellings ("date", "author", "device", "none"). The combo boxes follow them
    // only when the panel loads, so call this before the panel is built.
    void SetLevels(const char* level1, const char* level2, const char* level3)
    {
        m_configuration.Override("Local.Download.DirectoryName.Level1", "string", level1);
        m_configuration.Override("Local.Download.DirectoryName.Level2", "string", level2);
        m_configuration.Override("Local.Download.DirectoryName.Level3", "string", level3);
    }
    void ChooseFolder(const QString& folder)
    {
        // The handler answers in place of a dialog. It holds folder by value because it stays set
        // after this method has returned.
        FolderChooser::SetHandler([folder](QWidget*, const QString& caption) {
            EXPECT_EQ(caption, "Folder selection");
            return folder;
        });
        Find<QPushButton>("downloadFolderSelectButton")->click();
    }
    void Apply() { Find<QPushButton>("applyButton")->click(); }
};

// Apply stores every shown value under its key, saves the user file, refreshes
// the header and hands the settings built from the keys to the controller.
TEST_F(AppSettingPanelTest, ApplyWritesTheUserFile)
{
    Panel();
    ASSERT_EQ(Controller().m_appSettings.size(), 1u) << "loading pushes the stored settings";
    // click() flips a check box, so the "true" expected for its key below holds only because the
    // box starts unchecked.
    Find<QCheckBox>("downloadFolderCheckBox")->click();
    ChooseFolder("/media/proxies");
    // An empty answer from the chooser must leave the folder chosen before in place.
    ChooseFolder("");
    EXPECT_EQ(Find<QLineEdit>("downloadFolderTextEdit")->text(), "/media/proxies");
    Combo("cbSaveDirLv2")->setCurrentText("Author");
    Combo("cbSaveDirLv3")->setCurrentText("Device Model Name");
    Combo("monitoringIntervalComboBox")->setCurrentText("300");
    Combo("threadNumberComboBox")->setCurrentText("2");
    Find<QCheckBox>("cbIsGetGPS")->click();
    Find<QCheckBox>("clipConnectCheckBox")->click();
    Find<QRadioButton>("autoDownloadEnableRadioButton")->click();
    Find<QCheckBox>("autoDownloadStartDateCheckBox")->click();
    Find<QDateEdit>("autoDownloadStartDateEdit")->setDate(QDate(2024, 1, 5));
    // The check box of the end date stays off. The date is still written to the file, but the
    // controller gets it as unset.
    Find<QDateEdit>("autoDownloadEndDateEdit")->setDate(QDate(2024, 2, 29));
    Find<QRadioButton>("specifiedNameRadioButton")->click();
    // A dot inside the name is allowed, and the characters beyond ASCII must come through the file
    // and the controller's settings unchanged.
    Find<QLineEdit>("specifiedNameTextEdit")->setText(QString::fromUtf8("Cam.A 日本"));
    Apply();

    EXPECT_TRUE(m_boxes.m_boxes.empty());
    // One save covers all the keys; it does not happen once per key.
    EXPECT_EQ(m_context.m_saves, 1);
    std::map<std::string, QJsonObject> file = UserFile();
    // The file holds text for each of these keys, whatever its type: 300 is "300", a flag is
    // "true" or "false", a date is year/month/day with leading zeros, and a folder level is its
    // stored spelling, so the shown "Device Model Name" becomes "device".
    const std::map<std::string, std::string> expected = {
        {"Local.Download.IsDirectoryPathEnabled", "true"},
        {"Local.Download.DirectoryPath", "/media/proxies"},
        {"Local.Download.DirectoryName.Level1", "date"},
        {"Local.Download.DirectoryName.Level2", "author"},
        {"Local.Download.DirectoryName.Level3", "device"},
        {"Local.Monitor.MonitoringInterval", "300"},
        {"Local.ClipCombine.IsAutoCombine", "true"},
        {"Local.Transcode.IsAutoTranscode", "false"},
        {"Local.AutoDownload.IsEnabled", "true"},
        {"Local.AutoDownload.IsStartDateEnabled", "true"},
        {"Local.AutoDownload.StartDate", "2024/01/05"},
        {"Local.AutoDownload.IsEndDateEnabled", "false"},
        {"Local.AutoDownload.EndDate", "2024/02/29"},
        {"Local.ClipCombine.FileNameRule", "2"},
        {"Local.ClipCombine.SpecifiedName", "Cam.A 日本"},
        {"Local.Misc.ParallelDownloadClips", "2"},
        {"Local.ListColumn.IsDisplayLocation", "true"},
    };
    // A key absent from the file gives an empty object here, whose value reads as empty text, so
    // the comparison fails and names the key.
    for (const auto& entry : expected)
        EXPECT_EQ(file[entry.first]["value"].toString().toStdString(), entry.second) << entry.first;

    // Comparing the whole list checks two things at once: the header was refreshed exactly once,
    // and the recorded value was false.
    ASSERT_EQ(m_window.m_updates, std::vector<bool>{false});
    // The first push came from loading, the second from Apply.
    ASSERT_EQ(Controller().m_appSettings.size(), 2u);
    const Trellick::AppSettings& pushed = Controller().m_appSettings.back();
    EXPECT_EQ(pushed.DownloadDirectoryPath, "/media/proxies");
    EXPECT_EQ(pushed.DirectoryNameLevel2, "author");
    EXPECT_EQ(pushed.MonitoringInterval, 300);
    // The key holds "2" for this rule while the controller's settings hold 3, so the two
    // numberings differ and a value must not be carried over from one to the other unconverted.
    EXPECT_EQ(pushed.FileNameRule, 3);
    EXPECT_EQ(pushed.SpecifiedName, "Cam.A 日本");
    EXPECT_EQ(pushed.AutoDownloadStartDate.year, 2024);
    EXPECT_EQ(pushed.AutoDownloadStartDate.day, 5);
    // Year 0 stands for no date: the end date was entered, but its check box is off.
    EXPECT_EQ(pushed.AutoDownloadEndDate.year, 0);
    EXPECT_EQ(pushed.ParallelDownloadClips, 2);
    // Nothing above changed this limit or the transcode type. They show that a push carries the
    // full settings, not only the edited ones.
    EXPECT_EQ(pushed.MemoryLowerLimit, 256);
    EXPECT_EQ(pushed.TranscodeType, Trellick::TranscodeType::HLS);
}

// All failed checks in one box, separated by an empty line; nothing is written.
TEST_F(AppSettingPanelTest, FailedChecksAreReportedTogether)
{
    // Sets up one failure for each message: the folder is left empty, the start date is one day
    // after the end date (2 March against 1 March), and the name begins with a dot.
    Panel();
    Find<QRadioButton>("autoDownloadEnableRadioButton")->click();
    Find<QCheckBox>("autoDownloadStartDateCheckBox")->click();
    Find<QCheckBox>("autoDownloadEndDateCheckBox")->click();
    Find<QDateEdit>("autoDownloadStartDateEdit")->setDate(QDate(2024, 3, 2));
    Find<QDateEdit>("autoDownloadEndDateEdit")->setDate(QDate(2024, 3, 1));
    Find<QRadioButton>("specifiedNameRadioButton")->click();
    Find<QLineEdit>("specifiedNameTextEdit")->setText(".hidden");
    Apply();

    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    // The messages come in a fixed order, folder, dates, name, which is not the order in which the
    // widgets were changed.
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Application infomation is Empty.\nPlease Check Text Box.\n\n"
                                       "The start date is set later than the end date.\n\n"
                                       "The input character in Specified Name is invalid.\nPlease Check Text Box.");
    EXPECT_EQ(m_boxes.m_boxes[0].title, "Error");
    EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(m_context.m_saves, 0);
    EXPECT_FALSE(Stored<bool>("Local.AutoDownload.IsEnabled"));
    // Still only the push from loading: a failed check ends Apply before the controller is told.
    EXPECT_EQ(Controller().m_appSettings.size(), 1u);

    // With automatic download off the dates are not compared, and are saved as shown.
    Find<QLineEdit>("specifiedNameTextEdit")->setText("ok.name");
    // Name and folder are now valid, so the dates are the only thing left that could fail.
    Find<QLineEdit>("downloadFolderTextEdit")->setText("/media");
    Find<QRadioButton>("autoDownloadDisableRadioButton")->click();
    Apply();
    // This is the box of the first Apply; a new one would make it two.
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(Stored<std::string>("Local.AutoDownload.StartDate"), "2024/03/02");
}

// A specified name must not be empty, begin with a dot or hold one of the listed characters, while
// a dot further in is fine. It is examined only while the specified-name rule is chosen, so each
// name is applied twice: first under that rule, then under the other one, where even a bad name
// must raise no box.
TEST_F(AppSettingPanelTest, SpecifiedNames)
{
    // The two escaped bytes form one UTF-8 character. Its literal is split before the b because b
    // is a hex digit and would otherwise be read as part of the escape.
    const struct
    {
        const char* name;
        bool valid;
    } names[] = {{"a.b", true}, {"clip", true}, {"", false}, {".a", false}, {"a/b", false}, {"a\\b", false},
                 {"a\xC2\xA5" "b", false}, {"a|b", false}, {"a:b", false}, {"a*b", false}, {"a?b", false},
                 {"a\"b", false}, {"a<b", false}, {"a>b", false}};
    Panel();
    // With an empty folder each Apply would raise a box of its own, and the valid names would seem
    // to fail.
    Find<QLineEdit>("downloadFolderTextEdit")->setText("/media");
    for (const auto& n : names)
    {
        // Boxes pile up over the rows, so the list is emptied before each Apply that is judged.
        m_boxes.m_boxes.clear();
        Find<QRadioButton>("specifiedNameRadioButton")->click();
        Find<QLineEdit>("specifiedNameTextEdit")->setText(QString::fromUtf8(n.name));
        Apply();
        EXPECT_EQ(m_boxes.m_boxes.empty(), n.valid) << n.name;
        m_boxes.m_boxes.clear();
        Find<QRadioButton>("userCllipNameRadioButton")->click();
        Apply();
        EXPECT_TRUE(m_boxes.m_boxes.empty()) << "not examined: " << n.name;
    }
    // The length is limited by the edit field itself, at 64 characters.
    EXPECT_EQ(Find<QLineEdit>("specifiedNameTextEdit")->maxLength(), 64);
}

// The folder levels never repeat a kind, and None ends the chain.
TEST_F(AppSettingPanelTest, FolderLevelRule)
{
    // start holds stored spellings, level counts from 1, and choice and after hold shown texts. In
    // the first row level 1 takes Author from level 2, which gets Create Date in exchange. In the
    // second, level 3 has only None to give for Create Date, and None at level 1 would end the
    // chain, so level 1 gets the unused Device Model Name. In the last, "Date" with a capital is
    // not a known spelling and loads as None.
    const struct
    {
        const char* name;
        const char* start[3];
        int level;
        const char* choice;
        QStringList after;
    } cases[] = {
        {"swap with the previous", {"date", "author", "device"}, 1, "Author", {"Author", "Create Date", "Device Model Name"}},
        {"free kind for a none", {"date", "author", "none"}, 3, "Create Date", {"Device Model Name", "Author", "Create Date"}},
        {"level 2 takes level 3's", {"date", "author", "device"}, 2, "Device Model Name", {"Create Date", "Device Model Name", "Author"}},
        {"none ends the chain", {"date", "author", "device"}, 1, "None", {"None", "None", "None"}},
        {"unknown value is none", {"Date", "author", "none"}, 2, "Create Date", {"None", "Create Date", "None"}},
    };
    for (const auto& c : cases)
    {
        SetLevels(c.start[0], c.start[1], c.start[2]);
        // Each case needs a freshly loaded panel. The pointer must be null before Panel() is
        // called, as it would otherwise still point at the deleted one.
        delete m_pPanel;
        m_pPanel = nullptr;
        Panel();
        const char* const combos[] = {"cbSaveDirLv1", "cbSaveDirLv2", "cbSaveDirLv3"};
        // On a combo box that cannot be edited, setCurrentText selects the entry with that text
        // and changes nothing when there is none, so the texts must match the entries exactly.
        Combo(combos[c.level - 1])->setCurrentText(c.choice);
        EXPECT_EQ(Levels(), c.after) << c.name;
    }

    SetLevels("date", "author", "device");
    delete m_pPanel;
    m_pPanel = nullptr;
    // The level boxes are usable only while this box is checked, so it is checked before their
    // enabled states are compared.
    Find<QCheckBox>("downloadFolderCheckBox")->click();
    Combo("cbSaveDirLv1")->setCurrentText("None");
    EXPECT_FALSE(Combo("cbSaveDirLv2")->isEnabled());
    EXPECT_FALSE(Combo("cbSaveDirLv3")->isEnabled());
    Combo("cbSaveDirLv1")->setCurrentText("Create Date");
    // Choosing a kind at level 1 again does not bring back the lower levels that None had cleared.
    // Only level 2 opens; level 3 stays closed until level 2 has a kind.
    EXPECT_EQ(Levels(), (QStringList{"Create Date", "None", "None"}));
    EXPECT_TRUE(Combo("cbSaveDirLv2")->isEnabled());
    EXPECT_FALSE(Combo("cbSaveDirLv3")->isEnabled());
    // Every kind in use: the row left is "none", inside the table.
    Combo("cbSaveDirLv2")->setCurrentText("Author");
    Combo("cbSaveDirLv3")->setCurrentText("Device Model Name");
    EXPECT_EQ(Panel().GetUnAssignedFolderStructureIndex(), 0);

    Find<QCheckBox>("downloadFolderCheckBox")->click();
    for (const char* name : {"downloadFolderTextEdit", "downloadFolderSelectButton", "cbSaveDirLv1", "cbSaveDirLv2",
                             "cbSaveDirLv3"})
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    // Switching the folder off and on keeps the three kinds, so level 3 is open again at once.
    Find<QCheckBox>("downloadFolderCheckBox")->click();
    EXPECT_TRUE(Combo("cbSaveDirLv3")->isEnabled());
}

// Values the choices do not offer: the interval shows its first entry and keeps
// the key; the download count is stored as shown at once; an unreadable date shows today.
TEST_F(AppSettingPanelTest, LoadingValuesTheChoicesDoNotOffer)
{
    m_configuration.Override("Local.Monitor.MonitoringInterval", "int", "30");
    m_configuration.Override("Local.Misc.ParallelDownloadClips", "int", "5");
    m_configuration.Override("Local.AutoDownload.IsStartDateEnabled", "bool", "true");
    // The stored form has slashes, as in 2024/01/05. With dashes the date cannot be read: the
    // field shows today, while the controller gets year 0, so today's date is not taken for the
    // user's choice.
    m_configuration.Override("Local.AutoDownload.StartDate", "string", "2024-01-05");
    // A format the panel does not know reaches the controller as HLS.
    m_configuration.Override("Local.Transcode.TransFormat", "string", "mp4");
    Panel();
    EXPECT_EQ(Combo("monitoringIntervalComboBox")->currentText(), "10");
    EXPECT_EQ(Stored<int>("Local.Monitor.MonitoringInterval"), 30);
    EXPECT_EQ(Combo("threadNumberComboBox")->currentText(), "1");
    EXPECT_EQ(Stored<int>("Local.Misc.ParallelDownloadClips"), 1);
    EXPECT_EQ(Find<QDateEdit>("autoDownloadStartDateEdit")->date(), QDate::currentDate());
    ASSERT_EQ(Controller().m_appSettings.size(), 1u);
    // The count is corrected before the settings are pushed, so the controller gets 1 and not the
    // 5 that was stored.
    EXPECT_EQ(Controller().m_appSettings[0].ParallelDownloadClips, 1);
    EXPECT_EQ(Controller().m_appSettings[0].AutoDownloadStartDate.year, 0);
    EXPECT_EQ(Controller().m_appSettings[0].TranscodeType, Trellick::TranscodeType::HLS);

    // Unapplied edits are dropped when the panel is shown again.
    Find<QLineEdit>("specifiedNameTextEdit")->setText("edit");
    // Activation loads the panel from the keys again, and each load pushes the settings, which
    // makes this the second push.
    Panel().OnActivated();
    EXPECT_EQ(Find<QLineEdit>("specifiedNameTextEdit")->text(), "");
    EXPECT_EQ(Controller().m_appSettings.size(), 2u);
}

// While the controller reports a running download, Apply stops before it writes: one box, no key
// changed and no save.
TEST_F(AppSettingPanelTest, ApplyIsRefusedWhileDownloading)
{
    Panel();
    // A valid folder keeps the empty-folder message out, so the refusal is the only box to expect.
    Find<QLineEdit>("downloadFolderTextEdit")->setText("/media");
    Controller().m_isDownloadRunning = true;
    Apply();
    ASSERT_EQ(BoxTexts(), std::vector<QString>{"Cannot be set because the download is in progress.\n"
                                               "Please stop the download and then set it again."});
    EXPECT_EQ(Stored<std::string>("Local.Download.DirectoryPath"), "");
    EXPECT_EQ(m_context.m_saves, 0);
}

// A key of another type in a hand-edited file: the slot reports it (naming the
// key in the log) and leaves the panel and the configuration as they were.
TEST_F(AppSettingPanelTest, BrokenConfigurationIsReportedAndChangesNothing)
{
    Panel();
    const std::string errorText = "The settings could not be read or written; nothing was changed.\n"
                                  "Please check the configuration file.";
    Find<QLineEdit>("downloadFolderTextEdit")->setText("/media");
    // The type changes only after the first load has succeeded, so it is the next reading of the
    // key as text that fails.
    m_configuration.Override("Local.ClipCombine.SpecifiedName", "int", "3");
    Panel().OnActivated();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromStdString(errorText)});
    // A load that succeeds would have replaced this edit. It is still there, so the failed load
    // changed no widget before it gave up.
    EXPECT_EQ(Find<QLineEdit>("downloadFolderTextEdit")->text(), "/media");
    EXPECT_TRUE(Logged("Local.ClipCombine.SpecifiedName"));

    // Apply fails on the same key. The boxes are not cleared in between, so one new box makes two.
    Apply();
    EXPECT_EQ(m_boxes.m_boxes.size(), 2u);
    EXPECT_EQ(Stored<std::string>("Local.Download.DirectoryPath"), "");
    EXPECT_EQ(m_context.m_saves, 0);

    // A key read only for the controller's settings takes the written keys back too.
    m_configuration.Override("Local.ClipCombine.SpecifiedName", "string", "");
    // The panel's own keys are in order again. This one is read only when the controller's
    // settings are built, after the panel's keys have been written, so Apply has to undo those
    // writes.
    m_configuration.Override("Local.Ftp.DirectoryPath", "int", "1");
    Apply();
    EXPECT_EQ(m_boxes.m_boxes.size(), 3u);
    EXPECT_TRUE(Logged("Local.Ftp.DirectoryPath"));
    EXPECT_EQ(Stored<std::string>("Local.Download.DirectoryPath"), "");
    EXPECT_EQ(m_context.m_saves, 0);
    // The header is refreshed only after success; the failed activation and the two failed Applies
    // never got that far.
    EXPECT_TRUE(m_window.m_updates.empty());
}

// A failed save is not undone, unlike a key that cannot be read: the new values stay in the
// configuration and reach the controller, and the box says how long they will last.
TEST_F(AppSettingPanelTest, FailedSaveIsReported)
{
    Panel();
    Find<QLineEdit>("downloadFolderTextEdit")->setText("/media");
    // The top bit makes this a failure code. The literal is unsigned, hence the cast to HRESULT,
    // and the log line must show the same eight digits.
    m_context.m_saveResult = static_cast<HRESULT>(0xA0030005u);
    Apply();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"The settings could not be saved to the file.\n"
                                               "They apply until the application ends."});
    EXPECT_TRUE(Logged("[0xA0030005] Failed to save configuration."));
    EXPECT_EQ(Stored<std::string>("Local.Download.DirectoryPath"), "/media");
    EXPECT_EQ(Controller().m_appSettings.back().DownloadDirectoryPath, "/media");
}

} // namespace

namespace {

// Uses the whole main window, because the header label belongs to the window and not to the panel.
class AppSettingInMainWindowTest : public MainWindowFixture
{
};

// Inside the application's window, Apply refreshes the window's header from the stored settings.
TEST_F(AppSettingInMainWindowTest, ApplyRefreshesTheHeader)
{
    AppSettingPanel* pPanel = FindPanel<AppSettingPanel>();
    // The lines below use the pointer, so the test has to end here if the window has no such
    // panel.
    ASSERT_NE(pPanel, nullptr);
    pPanel->findChild<QLineEdit*>("downloadFolderTextEdit")->setText("/media/new-folder");
    pPanel->findChild<QPushButton*>("applyButton")->click();
    EXPECT_TRUE(m_boxes.m_boxes.empty());
    EXPECT_EQ(Find<QLabel>("downloadFolderValueLabel")->text(), "/media/new-folder");
}

} // namespace
