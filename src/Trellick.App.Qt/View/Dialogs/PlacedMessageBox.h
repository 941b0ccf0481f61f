#pragma once

#include <optional>

#include <QMessageBox>
#include <QPoint>

// The application's message box: it takes its place among the boxes still
// open (MessageBoxPlacement) when it is shown, once Qt has fixed its size,
// which depends on how its text wraps on the screen. Placed by the frame it
// was expected to get, it moves once the window manager has framed it, when
// its frame came out other than expected, so that its frame lies where it was
// placed.
class PlacedMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;

private:
    // Where its frame's top left corner was placed, until it is framed, and
    // where its client area was put for that.
    std::optional<QPoint> m_frameOrigin;
    QPoint m_clientOrigin;
};
