/*
 * Finds widget texts that do not fit the room their style leaves them and collects each as a
 * misfit instead of stopping at the first. For a window, one walk gathers the visible descendants,
 * measures the text of each supported widget type and, for labels, check boxes and radio buttons,
 * also tests whether the text is cut off or covered. Headers and table cells are measured from
 * their models through style options filled in here, so no painting is needed. The collected
 * misfits can then be turned into a readable message. Widgets must already be shown, because
 * invisible ones are left out of the walk.
 */
#include "TextFit.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QtMath>

#include "View/Widgets/ElidedLabel.h"

namespace {

using Misfit = TextFit::Misfit;

// The delegate's own preparation of a cell, as the view paints it.
class CellOptions : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::initStyleOption;
};

QString Name(const QWidget& widget)
{
    // Without an object name the class name stands in, so a report still says what kind of widget
    // is meant.
    return widget.objectName().isEmpty() ? QString(widget.metaObject()->className()) : widget.objectName();
}

// The widest line of a plain text.
int PlainWidth(const QFontMetrics& metrics, const QString& text)
{
    // Stays 0 for an empty text, which therefore fits everywhere.
    int width = 0;
    for (const QString& line : text.split('\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

QSize PlainSize(const QFontMetrics& metrics, const QString& text)
{
    // One line more than there are line breaks: "a\nb" holds one break and gets twice the font
    // height.
    return QSize(PlainWidth(metrics, text), metrics.height() * (text.count('\n') + 1));
}

// Whether a is drawn after b: among the children of their nearest common
// ancestor, a's branch comes later. An ancestor never covers its descendants.
bool IsDrawnAbove(const QWidget* pA, const QWidget* pB)
{
    // Both chains run from the outermost ancestor down to the widget itself, so they can be
    // compared from the front.
    QList<const QObject*> chainA;
    for (const QObject* p = pA; p != nullptr; p = p->parent())
        chainA.prepend(p);
    QList<const QObject*> chainB;
    for (const QObject* p = pB; p != nullptr; p = p->parent())
        chainB.prepend(p);
    // Ends as the index of the first difference. For root/panel/label and root/button it is 1, and
    // the children panel and button of root decide the order.
    int depth = 0;
    while (depth < chainA.size() && depth < chainB.size() && chainA[depth] == chainB[depth])
        ++depth;
    // 0 means no common ancestor. Reaching the end of a chain means that one widget contains the
    // other, or that both are the same, so neither counts as drawn above.
    if (depth == 0 || depth == chainA.size() || depth == chainB.size())
        return false;
    // Qt paints siblings in the order of the child list, so a later index lies on top.
    const QObjectList& siblings = chainA[depth - 1]->children();
    return siblings.indexOf(const_cast<QObject*>(chainA[depth])) >
           siblings.indexOf(const_cast<QObject*>(chainB[depth]));
}

// A widget that paints over what lies below it: not a bare container, not an
// empty label.
bool Paints(const QWidget& widget)
{
    // The exact class name is compared, so a subclass of QWidget still counts as painting.
    const QByteArray kind = widget.metaObject()->className();
    if (kind == "QWidget" || kind == "QStackedWidget")
        return false;
    if (const auto* pLabel = qobject_cast<const QLabel*>(&widget))
        return !pLabel->text().isEmpty() || !pLabel->pixmap(Qt::ReturnByValue).isNull();
    return true;
}

// The part of the area (widget coordinates) that the widget's ancestors let
// it show. What the viewport of a scroll area hides is only scrolled away:
// inside one, the area counts as shown as far as the scrolled content holds it.
QRegion ShownPart(const QWidget& widget, const QRect& area)
{
    // Kept in the coordinates of the widget that the loop is at: clipped to that widget first,
    // then moved by its position into its parent's.
    QRect rect = area;
    for (const QWidget* pWidget = &widget; pWidget != nullptr; pWidget = pWidget->parentWidget())
    {
        rect &= pWidget->rect();
        // The content of a scroll area is a child of the viewport, which is a child of the scroll
        // area, hence the step over two parents.
        const auto* pScrollArea = pWidget->parentWidget() != nullptr
                                      ? qobject_cast<const QScrollArea*>(pWidget->parentWidget()->parentWidget())
                                      : nullptr;
        // Stops before the viewport can clip, then maps back to the widget's coordinates. With
        // content 120 wide and a label at x 60, a text 100 wide spans 60 to 159, is cut to 60 to
        // 119 and comes back as 0 to 59, so it differs from the area asked for.
        if (pScrollArea != nullptr && pScrollArea->widget() == pWidget)
            return QRegion(rect.translated(widget.mapFrom(pWidget, QPoint(0, 0))));
        if (pWidget->isWindow())
            break;
        rect.translate(pWidget->pos());
    }
    // Reached when no scrolled content lies on the way up to the window; here Qt's own clipping
    // decides.
    return widget.visibleRegion().intersected(area);
}

// One pass over the widgets below a root. The list of visible widgets is taken once on
// construction and serves both as the texts to check and as the candidates that may cover them, so
// the widgets must not change or be destroyed before Run has finished.
class WidgetWalk
{
public:
    explicit WidgetWalk(QWidget& root)
        : m_root(root)
    {
        // The search goes through all levels below the root but leaves out the root itself.
        // isVisible also needs every ancestor to be shown, so a root that was never shown yields
        // an empty list and no misfits.
        for (QWidget* pWidget : root.findChildren<QWidget*>())
        {
            if (pWidget->isVisible())
                m_shown.push_back(pWidget);
        }
    }

    std::vector<Misfit> Run()
    {
        for (QWidget* pWidget : m_shown)
        {
            // The first matching type handles the widget, subclasses included; a widget of another
            // type is not measured but can still cover a text.
            if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
                CheckLabel(*pLabel);
            else if (auto* pCheck = qobject_cast<QCheckBox*>(pWidget))
                CheckIndicatorButton(*pCheck, QStyle::SE_CheckBoxContents);
            else if (auto* pRadio = qobject_cast<QRadioButton*>(pWidget))
                CheckIndicatorButton(*pRadio, QStyle::SE_RadioButtonContents);
            else if (auto* pPush = qobject_cast<QPushButton*>(pWidget))
                CheckPushButton(*pPush);
            else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
                CheckCombo(*pCombo);
            else if (auto* pDate = qobject_cast<QDateEdit*>(pWidget))
                CheckDateEdit(*pDate);
        }
        return m_misfits;
    }

private:
    // Records a misfit only when the text is wider than its room; an equal width fits. The
    // optional part, such as "item 2", follows the widget's name.
    void Fit(const QWidget& widget, const QString& what, const QString& text, int needed, int available)
    {
        if (needed > available)
        {
            const QString where = what.isEmpty() ? Name(widget) : Name(widget) + " " + what;
            m_misfits.push_back({where, text, needed, available, {}});
        }
    }

    // The text's area (widget coordinates) must be inside what the widget's
    // ancestors let it show, and must not lie under another widget. A text
    // that its ancestors hide whole (a collapsed group's) is not shown at all.
    void Uncovered(const QWidget& widget, const QString& text, const QRect& area)
    {
        // An area without width or height also gives an empty region and ends here, leaving the
        // report to the width check.
        const QRegion shown = ShownPart(widget, area);
        if (shown.isEmpty())
            return;
        if (shown != QRegion(area))
        {
            m_misfits.push_back({Name(widget), text, 0, -1, "beyond an ancestor's edge"});
            return;
        }
        // Root coordinates are the common ground for comparing widgets that have different
        // parents.
        const QRect onRoot(widget.mapTo(&m_root, area.topLeft()), area.size());
        for (QWidget* pOther : m_shown)
        {
            if (pOther == &widget || !Paints(*pOther) || !IsDrawnAbove(pOther, &widget))
                continue;
            const QRect other(pOther->mapTo(&m_root, QPoint(0, 0)), pOther->size());
            // The whole rectangle of the other widget counts. Mere contact does not: a text 100
            // wide from x 0 ends at 99, so a neighbour starting at 100 leaves it alone.
            if (other.intersects(onRoot))
            {
                m_misfits.push_back({Name(widget), text, 0, -1, "under " + Name(*pOther)});
                // The first cover is enough, so a text gets at most one misfit for being hidden.
                return;
            }
        }
    }

    void CheckLabel(const QLabel& label)
    {
        // A label of a free text shows what its width holds.
        const auto* pElided = qobject_cast<const ElidedLabel*>(&label);
        const QString text = pElided != nullptr ? pElided->GetShownText() : label.text();
        // A wrapping label breaks its text to the width it has, and a pixmap label shows no text,
        // so a single width comparison would mean nothing for them.
        if (text.isEmpty() || label.wordWrap() || !label.pixmap(Qt::ReturnByValue).isNull())
            return;
        // The label's margin is not part of contentsRect and comes off on each side: a margin of 4
        // takes 8 from the width.
        const int margin = label.margin();
        const QRect contents = label.contentsRect().adjusted(margin, margin, -margin, -margin);
        QSize size;
        // Follows the label's own choice of format, since measuring markup as plain text would
        // count the tags.
        if (label.textFormat() == Qt::RichText ||
            (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        {
            QTextDocument document;
            document.setDefaultFont(label.font());
            // A text document has a margin by default, which would be added to the measured size.
            document.setDocumentMargin(0);
            document.setHtml(text);
            // Rounded up, so that a fraction of a pixel still counts as needed.
            size = QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
        }
        else
        {
            size = PlainSize(label.fontMetrics(), text);
        }
        // The text's rectangle is bounded by the contents for the second check. A text of 120 in a
        // room of 100 is reported once as too wide, and only the 100 pixels inside are tested for
        // being hidden.
        Fit(label, {}, text, size.width(), contents.width());
        Uncovered(label, text,
                  QStyle::alignedRect(label.layoutDirection(), label.alignment(), size.boundedTo(contents.size()),
                                      contents));
    }

    // Shared by check boxes and radio buttons, which differ only in the style element that gives
    // the area beside the indicator.
    void CheckIndicatorButton(const QAbstractButton& button, QStyle::SubElement contentsElement)
    {
        if (button.text().isEmpty())
            return;
        // The option is filled by hand from the button's public state, because the button's own
        // initStyleOption is protected.
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        option.state |= button.isChecked() ? QStyle::State_On : QStyle::State_Off;
        QRect contents = button.style()->subElementRect(contentsElement, &option, &button);
        // The icon and a gap of 4 pixels come before the text: an icon 16 wide moves the left edge
        // by 20.
        if (!option.icon.isNull())
            contents.setLeft(contents.left() + option.iconSize.width() + 4);
        const QSize size = PlainSize(button.fontMetrics(), button.text());
        Fit(button, {}, button.text(), size.width(), contents.width());
        Uncovered(button, button.text(),
                  QStyle::alignedRect(button.layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                      size.boundedTo(contents.size()), contents));
    }

    void CheckPushButton(const QPushButton& button)
    {
        if (button.text().isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        if (button.isFlat())
            option.features |= QStyleOptionButton::Flat;
        // The style gives the room inside frame and padding; an icon and its gap of 4 then share
        // it with the text. Of a text with several lines the widest counts.
        int available = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
        if (!option.icon.isNull())
            available -= option.iconSize.width() + 4;
        Fit(button, {}, button.text(), PlainWidth(button.fontMetrics(), button.text()), available);
    }

    void CheckCombo(const QComboBox& combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.editable = combo.isEditable();
        option.frame = combo.hasFrame();
        option.currentText = combo.currentText();
        const QRect field =
            combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
        // A style sheet draws the text in the whole field, a plain style keeps a
        // pixel free on either side.
        const int available = combo.style()->inherits("QStyleSheetStyle") ? field.width() : field.width() - 2;
        // Every item is measured, not just the current one, because any of them may be selected
        // later and must fit the same field.
        for (int item = 0; item < combo.count(); ++item)
        {
            const QString text = combo.itemText(item);
            Fit(combo, QString("item %1").arg(item), text, combo.fontMetrics().horizontalAdvance(text), available);
        }
    }

    void CheckDateEdit(const QDateEdit& edit)
    {
        // The date is drawn by a line edit inside the widget, so its font, margins and contents
        // apply. Only the date shown at present is measured.
        const auto* pLine = edit.findChild<QLineEdit*>();
        if (pLine == nullptr)
            return;
        const QMargins margins = pLine->textMargins();
        // A line edit keeps two pixels free on either side of its text.
        const int available = pLine->contentsRect().width() - margins.left() - margins.right() - 4;
        Fit(edit, {}, pLine->text(), pLine->fontMetrics().horizontalAdvance(pLine->text()), available);
    }

    QWidget& m_root;
    std::vector<QWidget*> m_shown;
    std::vector<Misfit> m_misfits;
};

} // namespace

std::vector<Misfit> TextFit::CheckWidgets(QWidget& root)
{
    return WidgetWalk(root).Run();
}

// Sections are addressed by logical index, in the suffix list too. The header needs a parent
// widget, whose name goes into the report.
std::vector<Misfit> TextFit::CheckHeader(const QHeaderView& header, const QList<int>& sectionsWithSuffix,
                                         const QStringList& suffixes)
{
    std::vector<Misfit> misfits;
    const QFontMetrics metrics(header.font());
    for (int section = 0; section < header.count(); ++section)
    {
        // A section without width shows nothing, so its text cannot be cut off.
        if (header.isSectionHidden(section) || header.sectionSize(section) <= 0)
            continue;
        const QString text = header.model()->headerData(section, header.orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        // Starts as the bare text, so a suffix replaces it only when the result is really wider.
        QString widest = text;
        if (sectionsWithSuffix.contains(section))
        {
            for (const QString& suffix : suffixes)
            {
                if (metrics.horizontalAdvance(text + suffix) > metrics.horizontalAdvance(widest))
                    widest = text + suffix;
            }
        }
        QStyleOptionHeader option;
        option.initFrom(&header);
        // Only the section's size matters here, so the rectangle starts at 0,0 instead of the
        // section's place in the header.
        option.rect = QRect(0, 0, header.sectionSize(section), header.height());
        option.section = section;
        option.text = widest;
        option.textAlignment = header.defaultAlignment();
        option.orientation = header.orientation();
        const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
        const int needed = metrics.horizontalAdvance(widest);
        if (needed > label.width())
        {
            misfits.push_back({Name(*header.parentWidget()) + " header " + QString::number(section), widest, needed,
                               label.width(), {}});
        }
    }
    return misfits;
}

// Goes through all rows of the model, scrolled into view or not, so a large model costs one
// measurement per row and column.
std::vector<Misfit> TextFit::CheckCells(const QTableView& view, const QList<int>& columns)
{
    std::vector<Misfit> misfits;
    const CellOptions cells;
    const QStyle* pStyle = view.style();
    // Item views keep this margin on both sides of the text. With a focus frame margin of 2 it is
    // 3, which takes 6 pixels from the cell's text area.
    const int textMargin = pStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    for (int row = 0; row < view.model()->rowCount(); ++row)
    {
        for (int column : columns)
        {
            if (view.isColumnHidden(column))
                continue;
            const QModelIndex index = view.model()->index(row, column);
            QStyleOptionViewItem option;
            option.initFrom(&view);
            option.widget = &view;
            option.font = view.font();
            option.textElideMode = view.textElideMode();
            option.rect = view.visualRect(index);
            // Has to come after the view's defaults are set: it takes the text, and a font or icon
            // if the model gives one, from the index and overrides them.
            cells.initStyleOption(&option, index);
            if (option.text.isEmpty())
                continue;
            const QRect text = pStyle->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
            // Uses the font from the option, not the view's, so a cell that the model sets in bold
            // is measured in bold.
            const int needed = QFontMetrics(option.font).horizontalAdvance(option.text);
            const int available = text.width() - 2 * textMargin;
            if (needed > available)
            {
                misfits.push_back({Name(view) + QString(" cell %1,%2").arg(row).arg(column), option.text, needed,
                                   available, {}});
            }
        }
    }
    return misfits;
}

// Gives an empty string when there are no misfits.
QString Describe(const std::vector<TextFit::Misfit>& misfits)
{
    QStringList lines;
    for (const TextFit::Misfit& misfit : misfits)
    {
        // Hidden texts are stored with -1 as available width and have no useful numbers, so they
        // are worded by what hides them.
        if (misfit.available < 0)
            lines << QString("%1 \"%2\" lies %3").arg(misfit.where, misfit.text, misfit.coveredBy);
        else
            lines << QString("%1 \"%2\" needs %3 px, has %4").arg(misfit.where, misfit.text).arg(misfit.needed).arg(
                         misfit.available);
    }
    return lines.join('\n');
}
