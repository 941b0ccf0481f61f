#pragma once

#include <QMessageBox>

// The application's message box: it takes its place among the boxes still
// open (MessageBoxPlacement) when it is shown, once Qt has fixed its size,
// which depends on how its text wraps on the screen.
class PlacedMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* pEvent) override;
};
