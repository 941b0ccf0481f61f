#pragma once

#include <functional>
#include <string>

#include <QAbstractButton>
#include <QDate>
#include <QLayout>
#include <QString>
#include <QWidget>

#include "Record/ShotFilterSettings.h"
#include "View/ShotRows/ShotSortChoice.h"

class QComboBox;

// The filter group of the two shot panels, whose forms name its widgets alike
// (chkGroup, grpFiltering, chkFrom, calFrom, chkTo, calTo, cbUsr, cbMedia,
// cbOrder, wgFilter, lblShotThumbnail): the filter read from and shown in the
// widgets, the collapsing group and its summary tool tip.
class ShotFilterForm
{
public:
    // Year, month and day of the date; all zero for an invalid date.
    static void SetDay(Trellick::Model::DateTimeOffset& date, const QDate& day);
    static QDate Day(const Trellick::Model::DateTimeOffset& date);
    // The filter a panel starts with: today to today, newest upload first.
    static Trellick::ShotFilterSettings InitialFilter();
    // The entry whose text is exactly the text; 0 (the "All" entry) for an empty text or none.
    static int FindEntry(const QComboBox& combo, const std::string& text);

    // The filter from the widgets: the dates as their text reads, the author
    // and medium unless "All" is chosen, the order's key and direction.
    template <class Form>
    static void ReadFilter(const Form& ui, Trellick::ShotFilterSettings& filter)
    {
        filter.IsStartDateEnabled = ui.chkFrom->isChecked();
        SetDay(filter.StartDate, QDate::fromString(ui.calFrom->text(), "yyyy/M/d"));
        filter.IsEndDateEnabled = ui.chkTo->isChecked();
        SetDay(filter.EndDate, QDate::fromString(ui.calTo->text(), "yyyy/M/d"));
        filter.User = ui.cbUsr->currentIndex() > 0 ? ui.cbUsr->currentText().toStdString() : std::string();
        filter.Media = ui.cbMedia->currentIndex() > 0 ? ui.cbMedia->currentText().toStdString() : std::string();
        ShotSortChoice::ToItemAndOrder(ui.cbOrder->currentData().toInt(), filter.SortItem, filter.SortOrder);
    }
    // The widgets from the filter; an order the choice lacks selects no entry.
    template <class Form>
    static void ShowFilter(Form& ui, const Trellick::ShotFilterSettings& filter)
    {
        ui.chkFrom->setChecked(filter.IsStartDateEnabled);
        ui.calFrom->setEnabled(filter.IsStartDateEnabled);
        ui.calFrom->setDate(Day(filter.StartDate));
        ui.chkTo->setChecked(filter.IsEndDateEnabled);
        ui.calTo->setEnabled(filter.IsEndDateEnabled);
        ui.calTo->setDate(Day(filter.EndDate));
        ui.cbUsr->setCurrentIndex(FindEntry(*ui.cbUsr, filter.User));
        ui.cbMedia->setCurrentIndex(FindEntry(*ui.cbMedia, filter.Media));
        ui.cbOrder->setCurrentIndex(
            ui.cbOrder->findData(ShotSortChoice::FromItemAndOrder(filter.SortItem, filter.SortOrder)));
    }
    // chkGroup expands the group to its form height or collapses it to its
    // header row, shrinking the filter area and the thumbnail alike; then
    // toggled runs. The filter area is never narrower than its rows and the
    // thumbnail reach: where the panel has less room, it scrolls.
    template <class Form>
    static void InstallCollapse(Form& ui, QWidget& panel, const std::function<void()>& toggled)
    {
        KeepChildrenWhole(*ui.wgFilter);
        const int filterHeight = ui.wgFilter->minimumHeight();
        const int groupHeight = ui.grpFiltering->height();
        const int collapse = groupHeight - kCollapsedGroupHeight;
        const int thumbnailHeight = ui.lblShotThumbnail->height();
        QObject::connect(ui.chkGroup, &QAbstractButton::clicked, &panel, [=, &ui, &panel]() {
            if (ui.chkGroup->isChecked())
            {
                ui.wgFilter->setMinimumHeight(filterHeight);
                ui.grpFiltering->resize(ui.grpFiltering->width(), groupHeight);
            }
            else
            {
                ui.wgFilter->setMinimumHeight(filterHeight - collapse);
                ui.grpFiltering->resize(ui.grpFiltering->width(), kCollapsedGroupHeight);
                ui.lblShotThumbnail->resize(ui.lblShotThumbnail->width(), thumbnailHeight - collapse);
            }
            panel.layout()->update();
            toggled();
        });
    }
    // The summary of the filter as the widgets show it, with the panel's labels
    // of the author, medium and order lines; set as the group's tool tip.
    template <class Form>
    static QString ShowSummary(Form& ui, const QString& user, const QString& media, const QString& order)
    {
        const QString none = "----/--/--";
        const QString text = (ui.chkFrom->isChecked() ? ui.calFrom->text() : none) + " ~ " +
                             (ui.chkTo->isChecked() ? ui.calTo->text() : none) + "\n" + user + " : " +
                             ui.cbUsr->currentText() + "\n" + media + " : " + ui.cbMedia->currentText() + "\n" +
                             order + " : " + ui.cbOrder->currentText();
        UseWindowsStyle(*ui.grpFiltering);
        ui.grpFiltering->setToolTip(text);
        return text;
    }

private:
    // Height of the filter group while only its header row shows.
    static constexpr int kCollapsedGroupHeight = 46;

    // The rows that the form placed in the widget hold their layouts, and the
    // widget's minimum width holds the rows.
    static void KeepChildrenWhole(QWidget& widget);
    // Once per widget: the style under which its tool tip shows.
    static void UseWindowsStyle(QWidget& widget);
};
