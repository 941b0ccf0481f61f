#include "View/Dialogs/MessageBoxPlacement.h"

#include <algorithm>

#include <QMessageBox>
#include <QScreen>

std::vector<QPointer<QMessageBox>> MessageBoxPlacement::s_opened;

void MessageBoxPlacement::Place(QMessageBox& box)
{
    // Closed boxes are forgotten (or gone).
    s_opened.erase(std::remove_if(s_opened.begin(), s_opened.end(),
                                  [](const QPointer<QMessageBox>& pOpen) { return !pOpen || !pOpen->isVisible(); }),
                   s_opened.end());
    QMessageBox* pLast = s_opened.empty() ? nullptr : s_opened.back().data();
    s_opened.emplace_back(&box);
    if (pLast == nullptr)
        return;

    const QRect last = pLast->frameGeometry();
    // The new box's frame: its own size with the frame of the last one.
    const QSize decoration = last.size() - pLast->geometry().size();
    const QSize size = box.sizeHint() + decoration;
    const QRect screen = pLast->screen()->availableGeometry();
    QPoint place(last.left(), last.bottom() + 1);
    if (place.y() + size.height() - 1 > screen.bottom())
    {
        // Two lines of the last box stay in sight, its title and its first line.
        const int step = 2 * pLast->fontMetrics().height();
        place = last.topLeft() + QPoint(step, step);
    }
    place.setX(std::max(screen.left(), std::min(place.x(), screen.right() + 1 - size.width())));
    place.setY(std::max(screen.top(), std::min(place.y(), screen.bottom() + 1 - size.height())));
    box.move(place);
}
