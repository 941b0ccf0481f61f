#pragma once

#include <string>
#include <vector>

#include <QDate>
#include <QString>

#include "View/PanelBase.h"
#include "ui_AppSettingPanel.h"

// The third panel of the main window: the local settings (download folder and
// its up to three folder levels, monitoring interval, parallel downloads,
// location display, automatic combining and transcoding, automatic download
// within a creation-date range, the file-name rule of combined clips) and the
// three data-clearing buttons. The widgets are loaded from the configuration
// each time the panel is shown; Apply writes them back, saves the user file,
// refreshes the window's header and hands the settings to the controller.
class AppSettingPanel : public PanelBase
{
    Q_OBJECT

public:
    // A row of the folder-structure table: shown text, stored value and number.
    struct FolderStructureItem
    {
        QString disp;
        QString config;
        int val;
    };

    AppSettingPanel(Trellick::IViewController* pViewController, QWidget* pParent);

    void OnActivated() override;

    // false: the widgets from the configuration, then the settings to the
    // controller; true: the configuration from the widgets (in memory only).
    void UpdateData(bool save);
    // The settings built from the configuration to the controller.
    void UpdateSettings();
    void ApplySettings();

    // The data-clearing buttons: all data and quit, the whole database, the
    // database entries of a creation-date range.
    void DeleteData();
    void ClearDatabaseAll();
    void ClearDatabaseByDate();

    // The level rule, run when a level combo's index changes.
    void UpdateSaveDirLv1();
    void UpdateSaveDirLv2();
    void UpdateSaveDirLv3();

    // Rows of the folder-structure table; 0 when nothing matches.
    int GetFolderStructureIndexByConfig(const std::string& config) const;
    int GetFolderStructureIndexByVal(int val) const;
    int GetFolderStructureIndexByDisp(const std::string& disp) const;
    // The first row other than "none" that no level shows; row 0 ("none")
    // when every such row is shown.
    int GetUnAssignedFolderStructureIndex() const;

    // The date of the range bound when its check box is checked, else a null date.
    QDate GetAutoDownloadStartDate() const;
    QDate GetAutoDownloadEndDate() const;

private:
    // The shown values of the configuration keys of the panel.
    struct Values
    {
        bool isDirectoryPathEnabled = false;
        std::string directoryPath;
        std::string levels[3];
        int monitoringInterval = 0;
        int parallelDownloadClips = 0;
        bool isAutoCombine = false;
        bool isAutoTranscode = false;
        bool isAutoDownload = false;
        bool isStartDateEnabled = false;
        std::string startDate;
        bool isEndDateEnabled = false;
        std::string endDate;
        int fileNameRule = 0;
        std::string specifiedName;
        bool isDisplayLocation = false;
    };

    void InitWidgets();
    void SetCustomFontSize();
    void InitEventHandling();

    static Values ReadValues();
    void ShowValues(const Values& values);
    Values TakeValues() const;
    static void WriteValues(const Values& values);
    QString ValidateInput() const;

    void UpdateSaveDirLevel(int level);
    void UpdateLevelEnabling();
    void OnDownloadFolderClicked();
    void OnDownloadFolderSelect();
    int GetFolderStructureVal(int row) const;
    // True unless downloading runs; shows the refusal while it does.
    bool CheckDownloadStopped();
    bool Confirm(const QString& text);

    Ui::AppSettingPanel ui;
    std::vector<FolderStructureItem> m_folderStructures;
    int m_saveDirLv1Index = 0;
    int m_saveDirLv2Index = 0;
    int m_saveDirLv3Index = 0;
};
