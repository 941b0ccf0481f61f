#pragma once

#include <optional>
#include <vector>

#include <QPoint>
#include <QPointer>

class QMessageBox;

// Where a message box opens. Boxes that come while others are still open (a
// read-only download folder fails the downloads and the combine at once) would
// all open on the same spot, the last one hiding the others: each new one is
// put where it hides no other box, as near as can be below the last one, so
// that every one can be read and answered. Boxes are placed by their frames:
// a window manager's title bar and borders count as part of the box.
class MessageBoxPlacement
{
public:
    // Places box, sized and not yet on the screen: the first box where Qt
    // puts it (over its parent); a later one inside the screen's free area,
    // at the spot nearest below the last box still open where it covers no
    // other open box, or where the screen has no such spot, where it covers
    // none of their buttons and check boxes and they cover none of its own,
    // else where it covers none of theirs; on a screen full of boxes, a
    // little to the right of and lower than the last one. Notes box as the
    // last box. Answers where its frame's top left corner was put, when it
    // was moved: until the window manager has framed it, its frame is only
    // expected from the other windows'.
    static std::optional<QPoint> Place(QMessageBox& box);

private:
    // GUI thread only, as the boxes.
    static std::vector<QPointer<QMessageBox>> s_opened;
};
