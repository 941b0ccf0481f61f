#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QQuickItem>
#include <QQuickWidget>
#include <QWindow>

#include "EventLoop.h"
#include "MessageBoxRecorder.h"
#include "TestConfiguration.h"
#include "TestViewContext.h"
#include "UrlRecorder.h"
#include "View/MainWindow.h"
#include "View/PanelBase.h"
#include "View/ViewController.h"

// The main window as the view controller builds it, over the shipped default
// configuration and a fake controller, shown on the offscreen platform.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_viewController.Initialize());
        ASSERT_NE(m_viewController.GetMainWindow(), nullptr);
        ASSERT_TRUE(ProcessEventsUntil([this]() { return Window().windowHandle() != nullptr && Window().isVisible(); }));
    }

public:
    MainWindow& Window() { return *m_viewController.GetMainWindow(); }
    FakeAppController& Controller() { return m_context.m_controller; }

    template <class Widget = QWidget>
    Widget* Find(const char* name)
    {
        auto* pWidget = Window().findChild<Widget*>(name);
        EXPECT_NE(pWidget, nullptr) << name;
        return pWidget;
    }
    template <class Panel>
    Panel* FindPanel()
    {
        auto* pPanel = Window().findChild<Panel*>();
        EXPECT_NE(pPanel, nullptr);
        return pPanel;
    }
    QQuickWidget* ButtonWidget() { return Find<QQuickWidget>("downloadButtonWidget"); }
    // The hold-to-activate button of the loaded start/stop document.
    QObject* DelayButton()
    {
        QQuickItem* pRoot = ButtonWidget()->rootObject();
        return pRoot != nullptr ? pRoot->findChild<QObject*>("delayButton") : nullptr;
    }
    // The button was held long enough.
    void Activate()
    {
        QObject* pButton = DelayButton();
        ASSERT_NE(pButton, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(pButton, "activated"));
    }
    // The message boxes on the screen, in no particular order.
    static std::vector<QMessageBox*> OpenBoxes()
    {
        std::vector<QMessageBox*> boxes;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
        {
            if (auto* pBox = qobject_cast<QMessageBox*>(pWidget); pBox != nullptr && pBox->isVisible())
                boxes.push_back(pBox);
        }
        return boxes;
    }
    // Which document the start/stop control shows.
    bool ShowsStopButton() { return ButtonWidget()->source() == QUrl("qrc:/View/DownloadStopButton.qml"); }

    TestConfiguration m_configuration;
    TestViewContext m_context;
    MessageBoxRecorder m_boxes;
    UrlRecorder m_urls;
    ViewController m_viewController;
};
