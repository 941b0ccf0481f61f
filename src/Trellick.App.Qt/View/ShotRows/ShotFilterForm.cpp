/*
 * Holds the non-template helpers behind the header's form templates. SetDay and Day convert
 * between QDate and the filter's stored dates, with zeros standing for no date, and FindEntry maps
 * a stored text to a combo index. KeepChildrenWhole runs before the collapse heights are measured,
 * UseWindowsStyle before each tool tip is set.
 */
#include "View/ShotRows/ShotFilterForm.h"

#include <algorithm>

#include <QComboBox>
#include <QLayout>
#include <QStyle>
#include <QStyleFactory>

void ShotFilterForm::SetDay(Trellick::Model::DateTimeOffset& date, const QDate& day)
{
    date.year = day.isValid() ? day.year() : 0;
    date.month = day.isValid() ? day.month() : 0;
    date.day = day.isValid() ? day.day() : 0;
}

Trellick::ShotFilterSettings ShotFilterForm::InitialFilter()
{
    Trellick::ShotFilterSettings filter;
    const QDate today = QDate::currentDate();
    SetDay(filter.StartDate, today);
    SetDay(filter.EndDate, today);
    filter.SortItem = Trellick::ShotSortItem::UploadDate;
    filter.SortOrder = Trellick::ShotSortOrder::Descending;
    return filter;
}

QDate ShotFilterForm::Day(const Trellick::Model::DateTimeOffset& date)
{
    return QDate(date.year, date.month, date.day);
}

int ShotFilterForm::FindEntry(const QComboBox& combo, const std::string& text)
{
    if (text.empty())
        return 0;
    // findText gives -1 for a text no longer listed, which max turns into entry 0.
    return std::max(0, combo.findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ShotFilterForm::UseWindowsStyle(QWidget& widget)
{
    // The style parented below doubles as the mark that this widget is done.
    if (widget.findChild<QStyle*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    QStyle* pStyle = QStyleFactory::create("Windows");
    if (pStyle == nullptr)
        return;
    // setStyle takes no ownership, so the parent deletes the style.
    pStyle->setParent(&widget);
    widget.setStyle(pStyle);
}

void ShotFilterForm::KeepChildrenWhole(QWidget& widget)
{
    // A row that the form placed itself is at least as large as its layout
    // needs; then the widget reaches as far as its rows.
    for (QWidget* pRow : widget.findChildren<QWidget*>())
    {
        if (pRow->layout() != nullptr && pRow->parentWidget()->layout() == nullptr)
            pRow->resize(pRow->size().expandedTo(pRow->layout()->minimumSize()));
    }
    QRect reach;
    for (const QWidget* pChild : widget.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        reach |= pChild->geometry();
    // QRect::right() is left + width - 1: a child at 10, 200 wide, gives 209, hence 210.
    widget.setMinimumWidth(std::max(widget.minimumWidth(), reach.right() + 1));
}
