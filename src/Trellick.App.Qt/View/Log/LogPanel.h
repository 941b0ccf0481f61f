#pragma once

#include <QDateTime>
#include <QString>

#include "View/PanelBase.h"
#include "ui_LogPanel.h"

class LogListModel;

// The log records of the run as they are written, every level but DEBUG,
// numbered from 1 with their level icon and time; "Auto scroll" follows the
// newest one. Records from other threads arrive as posted calls, so a writer
// never waits for the panel.
class LogPanel : public PanelBase
{
    Q_OBJECT

public:
    LogPanel(Trellick::IViewController* pViewController, QWidget* pParent);
    ~LogPanel() override;

    // Lists the record; DEBUG records are dropped.
    Q_INVOKABLE void addLog(int level, QDateTime timestamp, QString source, QString content);
    // Opens the folder of the log files, when the controller knows one.
    void OpenLogFolder();

private:
    Ui::LogPanel ui;
    LogListModel* m_pModel = nullptr;
};
