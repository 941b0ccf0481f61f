#pragma once

class QQuickWidget;

// The scene of a QQuickWidget (the start/stop control).
class QuickWidgetScene
{
public:
    // Releases the scene before the widget goes. Qt's software renderer frees
    // the textures of a scene only when the scene gives them up and is drawn
    // once more, never when the widget is destroyed: without this every
    // widget would leave its textures behind. Nothing to do for the OpenGL
    // renderer, which frees them with the widget.
    static void Release(QQuickWidget& widget);
};
