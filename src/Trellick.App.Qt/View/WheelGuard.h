#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing a setting that the user is only
// scrolling past: the combo boxes, spin and date boxes and sliders under a
// widget take keyboard focus by click or tab only (Qt::StrongFocus), and take
// the wheel only while they have it; otherwise the wheel goes on to what holds
// them, which scrolls.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // Guards every such control under the widget (the widget owns the guard).
    static void Install(QWidget& widget);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit WheelGuard(QObject* pParent) : QObject(pParent) {}
};
