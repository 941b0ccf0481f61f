/*
 * Stateless helpers that set up widgets passed in by the caller. Most replace what the widget
 * showed before and can be called again, as a label's link or a combo's items change. What must
 * outlive a call is tied to the widget itself: a dynamic property remembers the link connection,
 * and a style created for a combo box becomes its child. The font helpers turn point sizes into
 * pixel sizes.
 */
#include "View/WidgetUtil.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QUrl>

#include "View/UrlOpener.h"

namespace {

// Marks a label whose link clicks already go to the URL opener.
constexpr char kOpensLinksProperty[] = "trellickOpensLinks";

} // namespace

QPixmap WidgetUtil::LoadImage(const std::string& path, int w, int h)
{
    // Read through QImage: a QPixmap loaded from a file would also stay in the
    // process-wide pixmap cache at full size, for every thumbnail a list shows.
    QPixmap pixmap = QPixmap::fromImage(QImage(QString::fromStdString(path)));
    // A null pixmap has width 0, so this test also guards the division below.
    if (pixmap.isNull() || w < 1 || h < 1)
        return pixmap;
    // Expanding grows this target to the image's own ratio. A 1920x1080 image for a 160x90 label
    // gives the target 160x50, and the result is 160x90.
    const QSize target(w, pixmap.height() * h / pixmap.width());
    return pixmap.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation);
}

void WidgetUtil::SetImage(QLabel& label, const std::string& path)
{
    label.setPixmap(LoadImage(path, label.width(), label.height()));
}

void WidgetUtil::SetHyperlink(QLabel& label, const std::string& url, const QColor* pColor)
{
    label.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label.setTextFormat(Qt::RichText);
    // QLabel emits linkActivated only while it does not open links itself.
    label.setOpenExternalLinks(false);
    // Connected once per label: with a connection for each call, one click would open the link
    // several times. The handler gets the link from the signal, so it also serves URLs set later.
    if (!label.property(kOpensLinksProperty).toBool())
    {
        QObject::connect(&label, &QLabel::linkActivated, &label,
                         [](const QString& link) { UrlOpener::Open(QUrl(link, QUrl::TolerantMode)); });
        label.setProperty(kOpensLinksProperty, true);
    }

    // Escaped because the URL goes into an attribute and into rich text, where a quote or an angle
    // bracket would end the markup early.
    const QString escaped = QString::fromStdString(url).toHtmlEscaped();
    QString inner = escaped;
    if (pColor != nullptr)
    {
        inner = QString::asprintf("<font color=#%02X%02X%02X>", pColor->red(), pColor->green(), pColor->blue()) +
                escaped + "</font>";
    }
    label.setText("<a href=\"" + escaped + "\">" + inner + "</a>");
}

void WidgetUtil::SetItems(QComboBox& combo, const QStringList& items, bool keepSelection)
{
    // Read before clear() empties it.
    const QString current = combo.currentText();
    combo.clear();
    int selection = 0;
    for (const QString& item : items)
    {
        // count() is the index this item is about to get. With the items A, B, B and the former
        // text B, the selection ends at 2.
        if (keepSelection && item == current)
            selection = combo.count();
        combo.addItem(item);
    }
    // On an empty list index 0 does not exist and the combo stays without a selection.
    combo.setCurrentIndex(selection);
}

int WidgetUtil::GetTopRow(const QTableView& view)
{
    const QItemSelectionModel* pSelection = view.selectionModel();
    if (pSelection == nullptr)
        return -1;
    int top = -1;
    // The selected rows come in no promised order, hence the search for the smallest. A row counts
    // only when all its columns are selected.
    for (const QModelIndex& index : pSelection->selectedRows(0))
    {
        if (top < 0 || index.row() < top)
            top = index.row();
    }
    return top;
}

void WidgetUtil::SetButtonIcon(QPushButton& button, const std::string& name)
{
    const QString base = ":/Resource/Image/" + QString::fromStdString(name);
    const auto image = [](const QString& path) {
        return "background-image: url(" + path + "); background-position: center; background-repeat: no-repeat;";
    };
    const QSize size = button.iconSize();
    // Of rules that match equally well the last one wins, so pressed must follow hover: a pressed
    // button is normally hovered as well.
    button.setStyleSheet(
        QString("QPushButton { qproperty-icon: none; width: %1px; height: %2px; background: none; border: none; ")
                .arg(size.width())
                .arg(size.height()) +
        image(base + ".png") + " }\n" +
        "QPushButton:hover { " + image(base + "_Hover.png") + " }\n" +
        "QPushButton:pressed { " + image(base + "_Active.png") + " }\n" +
        "QPushButton:disabled { " + image(base + "_Disable.png") + " }");
}

void WidgetUtil::SetComboBoxToolTip(QWidget& widget)
{
    for (QComboBox* pCombo : widget.findChildren<QComboBox*>())
    {
        QStyle* pStyle = QStyleFactory::create("Windows");
        if (pStyle != nullptr)
        {
            // setStyle does not take ownership; as a child, the style is deleted with its combo
            // box.
            pStyle->setParent(pCombo);
            pCombo->setStyle(pStyle);
        }
        QObject::connect(pCombo, &QComboBox::currentTextChanged, pCombo,
                         [pCombo](const QString& text) { pCombo->setToolTip(text); });
    }
}

void WidgetUtil::SetFontSize(QWidget& widget, unsigned int size)
{
    QFont font = widget.font();
    // Adding 0.5 before the cast rounds to the nearest pixel: 9 gives 12, and 10 gives 13.33 and
    // so 13.
    font.setPixelSize(static_cast<int>(size * 96.0 / 72.0 + 0.5));
    widget.setFont(font);
}

QFont WidgetUtil::InLayoutPixels(const QFont& font)
{
    QFont inPixels = font;
    // A font set in pixels reports a point size of -1 and is returned unchanged, so converting
    // twice does no harm.
    if (font.pointSizeF() > 0)
        inPixels.setPixelSize(qRound(font.pointSizeF()));
    return inPixels;
}

void WidgetUtil::SetFormFontSizes(QWidget& form)
{
    // Parents come before their children, whose inherited sizes follow them.
    QList<QWidget*> widgets = form.findChildren<QWidget*>();
    // findChildren does not include the form itself.
    widgets.prepend(&form);
    for (QWidget* pWidget : widgets)
    {
        // WA_SetFont marks a font given to the widget itself. Widgets that merely inherit are
        // skipped, since setting their font would cut them off from later changes of the parent's
        // size.
        if (pWidget->testAttribute(Qt::WA_SetFont) && pWidget->font().pointSizeF() > 0)
            pWidget->setFont(InLayoutPixels(pWidget->font()));
    }
}
