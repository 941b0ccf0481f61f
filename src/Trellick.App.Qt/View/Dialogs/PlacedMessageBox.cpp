#include "View/Dialogs/PlacedMessageBox.h"

#include <QShowEvent>

#include "View/Dialogs/MessageBoxPlacement.h"

void PlacedMessageBox::showEvent(QShowEvent* pEvent)
{
    // Qt sizes the box and centres it over its parent here, before the window
    // system maps it.
    QMessageBox::showEvent(pEvent);
    if (!pEvent->spontaneous())
        MessageBoxPlacement::Place(*this);
}
