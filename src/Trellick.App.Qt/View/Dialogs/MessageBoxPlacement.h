#pragma once

#include <vector>

#include <QPointer>

class QMessageBox;

// Where a message box opens. Boxes that come while others are still open (a
// read-only download folder fails the downloads and the combine at once) would
// all open on the same spot, the last one hiding the others: each new one is
// put below the last box still open, so that every one can be read.
class MessageBoxPlacement
{
public:
    // Places box, prepared and not yet shown: the first box where Qt puts it
    // (over its parent), a later one below the last box still open, or, where
    // the screen has no room below, a little to the right of and lower than
    // it, inside the screen. Notes box as the last box.
    static void Place(QMessageBox& box);

private:
    // GUI thread only, as the boxes.
    static std::vector<QPointer<QMessageBox>> s_opened;
};
