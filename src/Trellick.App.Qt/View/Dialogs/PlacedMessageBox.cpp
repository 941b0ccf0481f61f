#include "View/Dialogs/PlacedMessageBox.h"

#include <QMoveEvent>
#include <QShowEvent>

#include "View/Dialogs/MessageBoxPlacement.h"

void PlacedMessageBox::showEvent(QShowEvent* pEvent)
{
    // Qt sizes the box and centres it over its parent here, before the window
    // system maps it.
    QMessageBox::showEvent(pEvent);
    if (!pEvent->spontaneous())
        m_frameOrigin = MessageBoxPlacement::Place(*this);
}

void PlacedMessageBox::moveEvent(QMoveEvent* pEvent)
{
    QMessageBox::moveEvent(pEvent);
    // The window system moves a framed box by its frame.
    if (!m_frameOrigin || !pEvent->spontaneous() || frameGeometry() == geometry())
        return;
    const QPoint origin = *m_frameOrigin;
    m_frameOrigin.reset();
    if (pos() != origin)
        move(origin);
}
