#include "View/Widgets/QuickWidgetScene.h"

#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>

void QuickWidgetScene::Release(QQuickWidget& widget)
{
    QQuickWindow* pWindow = widget.quickWindow();
    QSGRendererInterface* pRenderer = pWindow != nullptr ? pWindow->rendererInterface() : nullptr;
    if (pRenderer == nullptr || pRenderer->graphicsApi() != QSGRendererInterface::Software)
        return;
    // Without its items the scene no longer uses its images; the release drops
    // them from Qt's cache, which hands their textures back to the renderer
    // for deletion at the next drawing, made here.
    widget.setSource(QUrl());
    pWindow->releaseResources();
    widget.grabFramebuffer();
}
