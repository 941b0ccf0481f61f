#include "View/Dialogs/PlacedMessageBox.h"

#include <QMoveEvent>
#include <QShowEvent>

#include "View/Dialogs/MessageBoxPlacement.h"

void PlacedMessageBox::showEvent(QShowEvent* pEvent)
{
    // Qt sizes the box and centres it over its parent here, before the window
    // system maps it.
    QMessageBox::showEvent(pEvent);
    if (pEvent->spontaneous())
        return;
    m_frameOrigin = MessageBoxPlacement::Place(*this);
    m_clientOrigin = geometry().topLeft();
}

void PlacedMessageBox::moveEvent(QMoveEvent* pEvent)
{
    QMessageBox::moveEvent(pEvent);
    // Framed while it still stands where it was put: the frame is what came
    // out other than expected. (While the window manager takes it in, Qt may
    // know neither its place nor its frame; once the user moved it, it stays.)
    const QRect frame = frameGeometry();
    if (!m_frameOrigin || !pEvent->spontaneous() || geometry().topLeft() != m_clientOrigin ||
        frame == geometry() || !frame.contains(geometry()))
        return;
    const QPoint origin = *m_frameOrigin;
    m_frameOrigin.reset();
    if (frame.topLeft() != origin)
        move(origin);
}
