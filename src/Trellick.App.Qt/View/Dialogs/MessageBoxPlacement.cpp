#include "View/Dialogs/MessageBoxPlacement.h"

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QScreen>

namespace {

QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// What the user answers an open box with: its buttons and its check box.
void AddControls(const QMessageBox& box, std::vector<QRect>& controls)
{
    for (const QAbstractButton* pButton : box.buttons())
        controls.push_back(GlobalRect(*pButton));
    if (box.checkBox() != nullptr)
        controls.push_back(GlobalRect(*box.checkBox()));
}

// The place nearest to wanted where a frame of the size lies inside the screen
// and meets none of the kept areas. A free place, pushed left and then up
// until it meets a kept area or the screen's edge, stays free: the edges of
// these are the only places to try.
std::optional<QPoint> FreeSpot(const QSize& size, const QPoint& wanted, const std::vector<QRect>& kept,
                               const QRect& screen)
{
    std::vector<int> xs = {wanted.x(), screen.left(), screen.right() + 1 - size.width()};
    std::vector<int> ys = {wanted.y(), screen.top(), screen.bottom() + 1 - size.height()};
    for (const QRect& area : kept)
    {
        xs.insert(xs.end(), {area.left(), area.right() + 1, area.left() - size.width()});
        ys.insert(ys.end(), {area.top(), area.bottom() + 1, area.top() - size.height()});
    }
    std::optional<QPoint> best;
    qint64 bestDistance = 0;
    for (int y : ys)
    {
        for (int x : xs)
        {
            const QRect frame(QPoint(x, y), size);
            if (!screen.contains(frame) ||
                std::any_of(kept.begin(), kept.end(), [&frame](const QRect& area) { return area.intersects(frame); }))
                continue;
            const qint64 dx = x - wanted.x();
            const qint64 dy = y - wanted.y();
            const qint64 distance = dx * dx + dy * dy;
            if (!best || distance < bestDistance)
            {
                best = QPoint(x, y);
                bestDistance = distance;
            }
        }
    }
    return best;
}

} // namespace

std::vector<QPointer<QMessageBox>> MessageBoxPlacement::s_opened;

void MessageBoxPlacement::Place(QMessageBox& box)
{
    // Closed boxes are forgotten (or gone), and a box shown again comes last.
    s_opened.erase(std::remove_if(s_opened.begin(), s_opened.end(),
                                  [&box](const QPointer<QMessageBox>& pOpen) {
                                      return !pOpen || !pOpen->isVisible() || pOpen == &box;
                                  }),
                   s_opened.end());
    QMessageBox* pLast = s_opened.empty() ? nullptr : s_opened.back().data();
    std::vector<QRect> frames;
    std::vector<QRect> controls;
    for (const QPointer<QMessageBox>& pOpen : s_opened)
    {
        frames.push_back(pOpen->frameGeometry());
        AddControls(*pOpen, controls);
    }
    s_opened.emplace_back(&box);
    if (pLast == nullptr)
        return;

    const QRect last = pLast->frameGeometry();
    // The new box's frame: its own size with the frame of the last one.
    const QSize size = box.size() + (last.size() - pLast->geometry().size());
    const QRect screen = pLast->screen()->availableGeometry();
    const QPoint below(last.left(), last.bottom() + 1);
    std::optional<QPoint> place = FreeSpot(size, below, frames, screen);
    if (!place)
        place = FreeSpot(size, below, controls, screen);
    if (!place)
    {
        // Two lines of the last box stay in sight, its title and its first line.
        const int step = 2 * pLast->fontMetrics().height();
        place = last.topLeft() + QPoint(step, step);
        place->setX(std::max(screen.left(), std::min(place->x(), screen.right() + 1 - size.width())));
        place->setY(std::max(screen.top(), std::min(place->y(), screen.bottom() + 1 - size.height())));
    }
    box.move(*place);
}
