#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QWindow>

// Whether message boxes open together can all be answered: each lies within
// its screen's free area, and none lies over the buttons or the check box of
// another (whichever of the two is on top), title bars and borders counted.
namespace BoxLayout {

inline QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

inline std::vector<QRect> Controls(const QMessageBox& box)
{
    std::vector<QRect> controls;
    for (const QAbstractButton* pButton : box.buttons())
        controls.push_back(GlobalRect(*pButton));
    if (box.checkBox() != nullptr)
        controls.push_back(GlobalRect(*box.checkBox()));
    return controls;
}

// Whether a window manager frames the windows (VIEWS_WINDOW_MANAGER names it).
inline bool Framed()
{
    return !qEnvironmentVariableIsEmpty("VIEWS_WINDOW_MANAGER");
}

// The box's frame: where a window manager runs, its client area with the
// frame's extents as the window manager states them on the X server
// (_NET_FRAME_EXTENTS, which Qt does not always read again once the box is
// framed); its client area alone while it states none.
inline QRect Frame(const QMessageBox& box)
{
    if (!Framed())
        return box.frameGeometry();
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(box.winId()), "-notype", "_NET_FRAME_EXTENTS"});
    xprop.waitForFinished();
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const QStringList values = out.section('=', 1).split(',', Qt::SkipEmptyParts);
    if (!out.contains('=') || values.size() != 4)
        return box.geometry();
    // Device pixels: left, right, top, bottom.
    const qreal scale = box.devicePixelRatioF();
    const auto logical = [&values, scale](int i) { return qRound(values[i].trimmed().toInt() / scale); };
    return box.geometry().adjusted(-logical(0), -logical(2), logical(1), logical(3));
}

// Whether the boxes are on the screen, framed where a window manager runs,
// and have held still since the last call (a box may move once it is framed).
inline bool Settled(const std::vector<QMessageBox*>& boxes)
{
    static std::vector<QRect> s_last;
    std::vector<QRect> frames;
    for (const QMessageBox* pBox : boxes)
    {
        if (pBox->windowHandle() == nullptr || !pBox->windowHandle()->isExposed())
            return false;
        const QRect frame = Frame(*pBox);
        if (Framed() && frame == pBox->geometry())
            return false;
        frames.push_back(frame);
    }
    const bool still = frames == s_last;
    s_last = frames;
    return still;
}

inline ::testing::AssertionResult Answerable(const std::vector<QMessageBox*>& boxes)
{
    auto describe = [](const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    for (const QMessageBox* pBox : boxes)
    {
        const QRect screen = pBox->screen()->availableGeometry();
        const QRect frame = Frame(*pBox);
        if (!screen.contains(frame))
            return ::testing::AssertionFailure() << "\"" << pBox->text().toStdString() << "\" at "
                                                 << describe(frame) << " leaves the screen " << describe(screen);
        for (const QMessageBox* pOther : boxes)
        {
            if (pOther == pBox)
                continue;
            for (const QRect& control : Controls(*pOther))
            {
                if (frame.intersects(control))
                    return ::testing::AssertionFailure()
                           << "\"" << pBox->text().toStdString() << "\" at " << describe(frame)
                           << " covers a control of \"" << pOther->text().toStdString() << "\" at "
                           << describe(control);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace BoxLayout
