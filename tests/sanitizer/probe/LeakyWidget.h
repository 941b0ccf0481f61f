#pragma once

#include <QWidget>

// A widget whose paintEvent can leak a block of the project's own.
class LeakyWidget : public QWidget
{
public:
    explicit LeakyWidget(bool leak, QWidget* pParent = nullptr) : QWidget(pParent), m_leak(leak) {}

    bool WasPainted() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool m_leak;
    bool m_painted = false;
};
