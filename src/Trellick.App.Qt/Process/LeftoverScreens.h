#pragma once

// The screens that the platform plugin adds are never freed (Qt 5.15), and a
// LeakSanitizer build lists them as Qt's own leak; a listed block hides all
// that it points to, the objects connected to its signals among them (every
// window is). So that a forgotten object or window of the program is still
// reported, a leak-checking build cuts the screens' connections when the
// application object ends. Elsewhere this does nothing.
class LeftoverScreens
{
public:
    // Call once the QGuiApplication exists.
    static void DisconnectAtExit();
};
