// leak-probe CASE: what the leak suppression list of the sanitizer builds must
// let through. It shows the start control's QML document in a QQuickWidget,
// its DelayButton's activated() wired by name to a slot as the main window
// wires it, beside a widget of its own; it holds the button until Qt Quick
// fires the signal, waits for the widget's paint, and exits.
//   clean        leaks nothing: every leak reported is Qt's own
//   qml-slot     the slot leaks (it runs under Qt Quick's frames)
//   paint-event  the widget's paintEvent leaks (under the platform plugin's)
//   screen-signal  an object of its own, connected to a signal of the
//                  screen, is forgotten (the screen, which Qt never frees,
//                  still points to it)
//   quick-window   a QQuickWindow with an item of its own under it is
//                  forgotten (the window is connected to the screen)
// Ends with 0 when it did all that, 2 on a wrong case, 1 when a step failed.
#include <cstdio>
#include <cstring>
#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QThread>

#include "LeakProbe.h"
#include "LeakyWidget.h"
#include "Process/LeftoverScreens.h"
#include "View/Widgets/QuickWidgetScene.h"

namespace {

bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition())
    {
        if (timer.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Written through, so that the forgotten objects cannot be left out; cleared
// after the run.
QObject* volatile g_pForgotten = nullptr;

void ForgetScreenListener()
{
    auto* pListener = new LeakProbe(false);
    QObject::connect(QGuiApplication::primaryScreen(), SIGNAL(geometryChanged(QRect)), pListener,
                     SLOT(onActivated()));
    g_pForgotten = pListener;
}

void ForgetQuickWindow()
{
    auto* pWindow = new QQuickWindow();
    auto* pItem = new QQuickItem();
    pItem->setSize(QSizeF(20, 20));
    pItem->setParentItem(pWindow->contentItem());
    g_pForgotten = pWindow;
}

int Fail(const char* step)
{
    std::fprintf(stderr, "leak-probe: %s\n", step);
    return 1;
}

int Run(bool leakInSlot, bool leakInPaint)
{
    LeakProbe probe(leakInSlot);
    QWidget window;
    auto* pButtonWidget = new QQuickWidget(&window);
    pButtonWidget->setFixedSize(50, 50);
    pButtonWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    pButtonWidget->setSource(QUrl("qrc:/View/DownloadStartButton.qml"));
    auto* pPainted = new LeakyWidget(leakInPaint, &window);
    pPainted->setFixedSize(50, 50);
    auto* pLayout = new QHBoxLayout(&window);
    pLayout->addWidget(pButtonWidget);
    pLayout->addWidget(pPainted);

    QQuickItem* pRoot = pButtonWidget->rootObject();
    QObject* pButton = pRoot != nullptr ? pRoot->findChild<QObject*>("delayButton") : nullptr;
    if (pButton == nullptr)
        return Fail("the start control has no delayButton");
    if (!QObject::connect(pButton, SIGNAL(activated()), &probe, SLOT(onActivated())))
        return Fail("activated() could not be connected");

    window.show();
    if (!ProcessEventsUntil([&]() { return pPainted->WasPainted(); }))
        return Fail("the widget was never painted");
    const QPoint centre(25, 25);
    QTest::mousePress(pButtonWidget, Qt::LeftButton, Qt::NoModifier, centre);
    const bool activated = ProcessEventsUntil([&]() { return probe.WasActivated(); });
    QTest::mouseRelease(pButtonWidget, Qt::LeftButton, Qt::NoModifier, centre);
    if (!activated)
        return Fail("the button never fired activated()");
    // As the main window does before it goes.
    QuickWidgetScene::Release(*pButtonWidget);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* caseName = argc == 2 ? argv[1] : "";
    const bool clean = std::strcmp(caseName, "clean") == 0;
    const bool leakInSlot = std::strcmp(caseName, "qml-slot") == 0;
    const bool leakInPaint = std::strcmp(caseName, "paint-event") == 0;
    const bool forgetListener = std::strcmp(caseName, "screen-signal") == 0;
    const bool forgetWindow = std::strcmp(caseName, "quick-window") == 0;
    if (!clean && !leakInSlot && !leakInPaint && !forgetListener && !forgetWindow)
    {
        std::fprintf(stderr, "usage: leak-probe clean|qml-slot|paint-event|screen-signal|quick-window\n");
        return 2;
    }
    QApplication application(argc, argv);
    LeftoverScreens::DisconnectAtExit();
    if (forgetListener)
        ForgetScreenListener();
    if (forgetWindow)
        ForgetQuickWindow();
    const int result = Run(leakInSlot, leakInPaint);
    g_pForgotten = nullptr;
    return result;
}
