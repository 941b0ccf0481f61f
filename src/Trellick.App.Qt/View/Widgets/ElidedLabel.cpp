#include "View/Widgets/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(QWidget* pParent)
    : QLabel(pParent)
{
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis alone: the whole text is only what the label asks for.
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins, QLabel::minimumSizeHint().height());
}

QRect ElidedLabel::TextArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidedLabel::GetShownText() const
{
    // elidedText measures in fractions of a pixel, the painter in whole ones:
    // narrow the room until the rounded width fits too.
    const QFontMetrics metrics = fontMetrics();
    const int width = TextArea().width();
    QString shown = metrics.elidedText(text(), Qt::ElideMiddle, width);
    for (int room = width - 1; room > 0 && metrics.horizontalAdvance(shown) > width; --room)
        shown = metrics.elidedText(text(), Qt::ElideMiddle, room);
    return shown;
}

bool ElidedLabel::IsElided() const
{
    return GetShownText() != text();
}

void ElidedLabel::paintEvent(QPaintEvent* pEvent)
{
    Q_UNUSED(pEvent);
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, TextArea(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), GetShownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip && toolTip().isEmpty())
    {
        const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        if (IsElided())
            QToolTip::showText(pHelp->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(pEvent);
}
