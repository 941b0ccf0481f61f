#pragma once

#include <QObject>

// The receiver of the start control's activated(), wired by name as the main
// window wires its own slot. Its slot can leak a block of the project's own.
class LeakProbe : public QObject
{
    Q_OBJECT

public:
    explicit LeakProbe(bool leak) : m_leak(leak) {}

    bool WasActivated() const { return m_activated; }

    // Allocates a block and drops the only pointer to it.
    static void Leak();

public slots:
    void onActivated();

private:
    bool m_leak;
    bool m_activated = false;
};
