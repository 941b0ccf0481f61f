/*
 * Forwards hover events as signals and leaves it to the receiver to call SetHovered; the colours
 * are appended to the style sheet saved at the last show, hover taking precedence over selection.
 */
#include "View/Widgets/CustomPushButton.h"

#include <QEvent>
#include <QHoverEvent>

CustomPushButton::CustomPushButton(QWidget* pParent)
    : QPushButton(pParent)
{
}

bool CustomPushButton::event(QEvent* pEvent)
{
    switch (pEvent->type())
    {
    case QEvent::HoverEnter:
        // Returning true ends the handling here, so QPushButton does not see hover events.
        emit hoverEnter(static_cast<QHoverEvent*>(pEvent));
        return true;
    case QEvent::HoverLeave:
        emit hoverLeave(static_cast<QHoverEvent*>(pEvent));
        return true;
    case QEvent::HoverMove:
        emit hoverMove(static_cast<QHoverEvent*>(pEvent));
        return true;
    case QEvent::Show:
        m_styleSheet = styleSheet();
        break;
    default:
        break;
    }
    return QPushButton::event(pEvent);
}

void CustomPushButton::SetSelected(bool isSelected)
{
    m_isSelected = isSelected;
    // The hover colour stays for now; SetHovered(false) later applies the selection stored above.
    if (m_isHovered)
        return;
    setStyleSheet(isSelected ? WithBackground(m_selectedColor) : m_styleSheet);
}

void CustomPushButton::SetHovered(bool isHovered)
{
    m_isHovered = isHovered;
    if (isHovered)
        setStyleSheet(WithBackground(m_hoverColor));
    else
        setStyleSheet(m_isSelected ? WithBackground(m_selectedColor) : m_styleSheet);
}

QString CustomPushButton::WithBackground(const QColor& color) const
{
    // Built from the saved sheet, not the current one, so colours do not pile up.
    return m_styleSheet + QString::asprintf("background-color: #%02X%02X%02X;", color.red(), color.green(), color.blue());
}
