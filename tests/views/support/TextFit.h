#pragma once

#include <vector>

#include <QList>
#include <QString>

class QHeaderView;
class QTableView;
class QWidget;

// Measures the texts of a window as its widgets draw them: each text against
// the width that the widget's style gives it (the contents of a label, the
// label area of a button, check box or radio button, the edit field of a combo
// box or date edit, the label of a header section, the text area of a cell),
// with the widget's own font.
class TextFit
{
public:
    struct Misfit
    {
        QString where; // object name (and section, row or item)
        QString text;
        int needed;
        int available; // -1 for a text that is hidden in part
        QString coveredBy; // where it is hidden: under a widget, beyond an ancestor's edge
    };

    // Every visible label, button, check box, radio button, combo box item and
    // date edit under the root whose text needs more width than it has, or
    // whose text lies under another visible widget drawn above it or beyond the
    // edge of an ancestor.
    static std::vector<Misfit> CheckWidgets(QWidget& root);
    // Every section of the header whose text, with the longer of the suffixes
    // (a sort arrow) appended where given, is wider than the section's label
    // area.
    static std::vector<Misfit> CheckHeader(const QHeaderView& header, const QList<int>& sectionsWithSuffix,
                                           const QStringList& suffixes);
    // Every cell of the columns in the rows of the view whose text the view
    // elides.
    static std::vector<Misfit> CheckCells(const QTableView& view, const QList<int>& columns);
};

// One line per misfit, for a test's failure message.
QString Describe(const std::vector<TextFit::Misfit>& misfits);
