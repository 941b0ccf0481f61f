#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing a setting that the user is only
// scrolling past, in every window and for controls made at any time: combo
// boxes, spin and date boxes and sliders take keyboard focus by click or tab
// only (Qt::StrongFocus), and take the wheel only while they have it;
// otherwise the wheel goes on to what holds them, which scrolls. One event
// filter of the application object sees every control's events.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // Guards the application's controls from now on (the application owns the
    // guard); a second call does nothing.
    static void Install();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit WheelGuard(QObject* pParent) : QObject(pParent) {}
    // The widget is such a control.
    static bool IsSetting(const QWidget& widget);
    // Such a control takes focus by click or tab only.
    static void Guard(QWidget& widget);
};
