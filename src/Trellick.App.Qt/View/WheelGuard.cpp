/*
 * Installs one event filter, owned by the given widget, on the setting controls below it, and
 * turns wheel events away from those without focus.
 */
#include "View/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

void WheelGuard::Install(QWidget& widget)
{
    auto* pGuard = new WheelGuard(&widget);
    // Only controls that exist at this call are guarded.
    for (QWidget* pChild : widget.findChildren<QWidget*>())
    {
        // A scroll bar is a slider too, but must keep taking the wheel.
        const bool setting = qobject_cast<QComboBox*>(pChild) != nullptr ||
                             qobject_cast<QAbstractSpinBox*>(pChild) != nullptr ||
                             (qobject_cast<QAbstractSlider*>(pChild) != nullptr &&
                              qobject_cast<QScrollBar*>(pChild) == nullptr);
        if (!setting)
            continue;
        pChild->setFocusPolicy(Qt::StrongFocus);
        pChild->installEventFilter(pGuard);
    }
}

bool WheelGuard::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::Wheel || static_cast<QWidget*>(pWatched)->hasFocus())
        return false;
    // Not for this control: an ignored event goes on to its parent.
    pEvent->ignore();
    // True keeps the event from the control.
    return true;
}
