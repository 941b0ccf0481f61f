/*
 * Carries out the three data-clearing actions of the settings panel. They first require that
 * downloading is stopped, then ask for a confirmation, and only after a Yes turn to the
 * controller. Deleting all data is requested and then followed by quitting, while the two database
 * clearings call the controller directly and leave the program running.
 */
#include "View/Settings/AppSettingPanel.h"

#include <QCoreApplication>

#include "Controller/IAppController.h"
#include "View/Settings/SettingsPanelUtil.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "appfw/logging/LoggerHelper.h"

namespace {

// A null QDate gives zeros for year, month and day; the caller passes no pointer for such a bound.
Trellick::Model::DateTimeOffset DayOf(const QDate& date)
{
    Trellick::Model::DateTimeOffset day{};
    day.year = date.year();
    day.month = date.month();
    day.day = date.day();
    return day;
}

} // namespace

bool AppSettingPanel::CheckDownloadStopped()
{
    // Also false without a controller, and then no box is shown. Callers may therefore use the
    // controller without a null check of their own after a true answer.
    return SettingsPanelUtil::GetStoppedController(*this, tr("DownloadRunningDataDeleteErrorMsg")) != nullptr;
}

bool AppSettingPanel::Confirm(const QString& text)
{
    return ViewUtil::ShowMessageBox(this, text, QCoreApplication::translate("Common", "Confirmation"),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon,
                                    QMessageBox::No) == QMessageBox::Yes;
}

void AppSettingPanel::DeleteData()
{
    if (!CheckDownloadStopped() || !Confirm(tr("AllDataDeleteConfirmMsg")))
        return;
    // The request has to succeed before quitting.
    const HRESULT hr = ViewContext::GetAppController()->RequestDeleteDataFilesWhenStop();
    if (FAILED(hr))
    {
        // Refused because downloading started meanwhile: quitting would delete nothing.
        LOG_ERROR(ViewContext::GetLogger(), "[0x%08X] Failed to request the deletion of the data files.",
                  static_cast<unsigned>(hr));
        SettingsPanelUtil::ShowError(*this, tr("DownloadRunningDataDeleteErrorMsg"));
        return;
    }
    QCoreApplication::quit();
}

void AppSettingPanel::ClearDatabaseAll()
{
    if (!CheckDownloadStopped() || !Confirm(tr("DatabaseClearConfirmMsg1")))
        return;
    Trellick::IAppController* pController = ViewContext::GetAppController();
    pController->DeleteShotData(nullptr, nullptr);
    pController->DeleteWorkDirectory();
}

void AppSettingPanel::ClearDatabaseByDate()
{
    if (!CheckDownloadStopped())
        return;
    // The range comes from the automatic-download date fields; an unchecked bound is a null date
    // and leaves that side open.
    const QDate start = GetAutoDownloadStartDate();
    const QDate end = GetAutoDownloadEndDate();
    // Equal dates pass as a range of one day.
    if (start.isValid() && end.isValid() && end < start)
    {
        SettingsPanelUtil::ShowError(*this, tr("ApplicationInfoSettingDateErrorMsg"));
        return;
    }
    QString text = tr("DatabaseClearConfirmMsg2");
    // With neither bound set the deletion covers everything, so the question is the one of the
    // full clearing.
    if (start.isValid() && end.isValid())
        text += "\n\n" + start.toString("yyyy/MM/dd") + " - " + end.toString("yyyy/MM/dd");
    else if (!start.isValid() && !end.isValid())
        text = tr("DatabaseClearConfirmMsg1");
    if (!Confirm(text))
        return;
    const Trellick::Model::DateTimeOffset from = DayOf(start);
    const Trellick::Model::DateTimeOffset to = DayOf(end);
    ViewContext::GetAppController()->DeleteShotData(start.isValid() ? &from : nullptr, end.isValid() ? &to : nullptr);
}
