#include "View/Dialogs/MessageBoxPlacement.h"

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QScreen>

namespace {

// What the user answers an open box with: its buttons and its check box, by
// where they lie within the box's client area.
std::vector<QRect> Controls(const QMessageBox& box)
{
    const QList<QAbstractButton*> buttons = box.buttons();
    std::vector<const QWidget*> widgets(buttons.begin(), buttons.end());
    if (box.checkBox() != nullptr)
        widgets.push_back(box.checkBox());
    std::vector<QRect> controls;
    for (const QWidget* pWidget : widgets)
        controls.emplace_back(pWidget->mapTo(&box, QPoint(0, 0)), pWidget->size());
    return controls;
}

// A part of a frame, by where it lies from the frame's top left corner, and
// the areas of the screen it must not meet.
struct Keep
{
    QRect part;
    const std::vector<QRect>* pAreas;
};

// The place nearest to wanted where a frame of the size lies inside the screen
// and each kept part meets none of its areas. A free place, pushed left and
// then up until a part meets one of its areas or the frame meets the screen's
// edge, stays free: the places where they touch are the only ones to try.
std::optional<QPoint> FreeSpot(const QSize& size, const QPoint& wanted, const std::vector<Keep>& keeps,
                               const QRect& screen)
{
    std::vector<int> xs = {wanted.x(), screen.left(), screen.right() + 1 - size.width()};
    std::vector<int> ys = {wanted.y(), screen.top(), screen.bottom() + 1 - size.height()};
    for (const Keep& keep : keeps)
    {
        for (const QRect& area : *keep.pAreas)
        {
            xs.insert(xs.end(), {area.left() - keep.part.left(), area.right() + 1 - keep.part.left(),
                                 area.left() - keep.part.right() - 1});
            ys.insert(ys.end(), {area.top() - keep.part.top(), area.bottom() + 1 - keep.part.top(),
                                 area.top() - keep.part.bottom() - 1});
        }
    }
    const auto meets = [&keeps](const QPoint& corner) {
        return std::any_of(keeps.begin(), keeps.end(), [&corner](const Keep& keep) {
            const QRect part = keep.part.translated(corner);
            return std::any_of(keep.pAreas->begin(), keep.pAreas->end(),
                               [&part](const QRect& area) { return area.intersects(part); });
        });
    };
    std::optional<QPoint> best;
    qint64 bestDistance = 0;
    for (int y : ys)
    {
        for (int x : xs)
        {
            if (!screen.contains(QRect(QPoint(x, y), size)) || meets(QPoint(x, y)))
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

// The window frame's margins around the window's client area; none while the
// window is not framed (not yet managed, offscreen, no window manager) or Qt
// does not know its frame (also while the window manager takes it in, when Qt
// may see a frame that does not hold the window).
QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    if (!frame.contains(client))
        return QMargins();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// The margins of the frame that box gets: its own once framed; before, those
// of the other open boxes (the same kind of window) or of the window below
// it, the first of them that is framed, as the window manager frames alike.
QMargins ExpectedMargins(const QMessageBox& box, const std::vector<QPointer<QMessageBox>>& opened)
{
    std::vector<const QWidget*> windows = {&box};
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        windows.push_back(it->data());
    if (box.parentWidget() != nullptr)
        windows.push_back(box.parentWidget()->window());
    for (const QWidget* pWindow : windows)
    {
        const QMargins margins = FrameMargins(*pWindow);
        if (!margins.isNull())
            return margins;
    }
    return QMargins();
}

// The frame of an open box: its own, or its client area with the expected
// margins while it is not framed yet.
QRect Frame(const QMessageBox& box, const QMargins& expected)
{
    return FrameMargins(box).isNull() ? box.geometry().marginsAdded(expected) : box.frameGeometry();
}

} // namespace

std::vector<QPointer<QMessageBox>> MessageBoxPlacement::s_opened;

std::optional<QPoint> MessageBoxPlacement::Place(QMessageBox& box)
{
    // Closed boxes are forgotten (or gone), and a box shown again comes last.
    s_opened.erase(std::remove_if(s_opened.begin(), s_opened.end(),
                                  [&box](const QPointer<QMessageBox>& pOpen) {
                                      return !pOpen || !pOpen->isVisible() || pOpen == &box;
                                  }),
                   s_opened.end());
    QMessageBox* pLast = s_opened.empty() ? nullptr : s_opened.back().data();
    const QMargins margins = ExpectedMargins(box, s_opened);
    // What the new box keeps clear of, a pixel wider: scaled by a fraction,
    // the window system rounds each box to whole pixels on its own, and two
    // that only touched could then meet.
    const QMargins gap(1, 1, 1, 1);
    std::vector<QRect> frames;
    std::vector<QRect> controls;
    for (const QPointer<QMessageBox>& pOpen : s_opened)
    {
        frames.push_back(Frame(*pOpen, margins).marginsAdded(gap));
        for (const QRect& control : Controls(*pOpen))
            controls.push_back(control.translated(pOpen->geometry().topLeft()).marginsAdded(gap));
    }
    s_opened.emplace_back(&box);
    if (pLast == nullptr)
        return std::nullopt;

    const QRect last = Frame(*pLast, margins);
    const QSize size = box.size().grownBy(margins);
    const QRect screen = pLast->screen()->availableGeometry();
    const QPoint below(last.left(), last.bottom() + 1);
    std::optional<QPoint> place = FreeSpot(size, below, {{QRect(QPoint(0, 0), size), &frames}}, screen);
    if (!place)
    {
        // Its frame over no other box's controls, and its own controls under
        // no other box's frame: whichever box is on top, each is answered.
        std::vector<Keep> keeps = {{QRect(QPoint(0, 0), size), &controls}};
        for (const QRect& control : Controls(box))
            keeps.push_back({control.translated(margins.left(), margins.top()), &frames});
        place = FreeSpot(size, below, keeps, screen);
    }
    // Else its frame over no other box's controls: on top, as the newest
    // box, it is answered first, and then each one below it.
    if (!place)
        place = FreeSpot(size, below, {{QRect(QPoint(0, 0), size), &controls}}, screen);
    if (!place)
    {
        // Two lines of the last box stay in sight, its title and its first line.
        const int step = 2 * pLast->fontMetrics().height();
        place = last.topLeft() + QPoint(step, step);
        place->setX(std::max(screen.left(), std::min(place->x(), screen.right() + 1 - size.width())));
        place->setY(std::max(screen.top(), std::min(place->y(), screen.bottom() + 1 - size.height())));
    }
    // Before the window manager frames it, the box is moved by its client
    // area, which the frame then surrounds.
    box.move(FrameMargins(box).isNull() ? *place + QPoint(margins.left(), margins.top()) : *place);
    return place;
}
