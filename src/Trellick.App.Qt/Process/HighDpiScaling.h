#pragma once

#include <QByteArray>

// How the program scales its window on a high-dpi desktop. Called by the
// program entry before the application object exists.
class HighDpiScaling
{
public:
    // Unless one of the user's Qt scaling variables is set (QT_DEVICE_PIXEL_RATIO,
    // QT_AUTO_SCREEN_SCALE_FACTOR, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS), the
    // window scales with the screen's dpi. A desktop sets its dpi as the X
    // resource Xft.dpi (a user may set QT_FONT_DPI), and the window scales by
    // exactly that much: 144 dpi scales by 1.5, not by 2, which would make the
    // window too large for the screen. Without one, the X server's own dpi
    // (often an odd 100) scales by whole factors only.
    // QT_SCALE_FACTOR_ROUNDING_POLICY, when set, chooses the rounding instead.
    static void Apply();
    // The value of Xft.dpi in X resources as the X server holds them ("name:
    // value" lines); 0 when it is missing or not a whole number.
    static int ParseXftDpi(const QByteArray& resources);

private:
    // Whether one of the user's Qt scaling variables decides the scaling.
    static bool IsSetByEnvironment();
    // Xft.dpi of the X display the program is about to open; 0 when it has
    // none, or when the program does not show on an X display.
    static int ReadDesktopDpi();
};
