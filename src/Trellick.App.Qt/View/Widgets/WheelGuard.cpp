#include "View/Widgets/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

void WheelGuard::Install()
{
    QCoreApplication* pApplication = QCoreApplication::instance();
    if (pApplication == nullptr || pApplication->findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    pApplication->installEventFilter(new WheelGuard(pApplication));
    // Later controls are guarded as they are polished, before they are first shown.
    for (QWidget* pWidget : QApplication::allWidgets())
    {
        if (IsSetting(*pWidget))
            Guard(*pWidget);
    }
}

bool WheelGuard::IsSetting(const QWidget& widget)
{
    return qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           (qobject_cast<const QAbstractSlider*>(&widget) != nullptr &&
            qobject_cast<const QScrollBar*>(&widget) == nullptr);
}

void WheelGuard::Guard(QWidget& widget)
{
    // The wheel would give a control its focus before any filter sees the event.
    if (widget.focusPolicy() != Qt::StrongFocus)
        widget.setFocusPolicy(Qt::StrongFocus);
}

bool WheelGuard::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The receiver first: the calls that other threads post to the
    // application object or a panel (a log line) are handed over inside Qt,
    // where ThreadSanitizer sees no order, and this filter has no business
    // with them.
    if (!pWatched->isWidgetType())
        return false;
    auto* pWidget = static_cast<QWidget*>(pWatched);
    if (!IsSetting(*pWidget))
        return false;
    const QEvent::Type type = pEvent->type();
    if (type != QEvent::Wheel && type != QEvent::Polish)
        return false;
    Guard(*pWidget);
    if (type == QEvent::Polish || pWidget->hasFocus())
        return false;
    // Not for this control: an ignored event goes on to its parent.
    pEvent->ignore();
    return true;
}
