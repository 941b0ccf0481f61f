#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "HeaderWindow.h"
#include "MessageBoxRecorder.h"
#include "Settings/Config.h"
#include "Settings/ConfigurationHelper.h"
#include "TestConfiguration.h"
#include "TestViewContext.h"

// A settings panel inside a main window that records its header refreshes, on
// the shipped configuration with a fake controller. Tests that need another
// configuration change it before calling Panel() the first time.
template <class SettingsPanel>
class SettingsPanelFixture : public ::testing::Test
{
protected:
    SettingsPanel& Panel()
    {
        if (m_pPanel == nullptr)
            m_pPanel = new SettingsPanel(nullptr, &m_window);
        return *m_pPanel;
    }
    template <class Widget = QWidget>
    Widget* Find(const char* name)
    {
        auto* pWidget = Panel().template findChild<Widget*>(name);
        EXPECT_NE(pWidget, nullptr) << name;
        return pWidget;
    }
    FakeAppController& Controller() { return m_context.m_controller; }
    static appfw::config::IConfiguration* Configuration() { return Trellick::Configuration::Config::Target.Get(); }
    template <class T>
    static T Stored(const char* id)
    {
        return appfw::config::ConfigurationHelper::GetValue<T>(Configuration(), id);
    }
    // The values of the user file by key, as written; empty when there is no file.
    std::map<std::string, QJsonObject> UserFile()
    {
        std::map<std::string, QJsonObject> entries;
        QFile file(QString::fromStdString(m_context.UserFile()));
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array())
            entries[entry.toObject()["id"].toString().toStdString()] = entry.toObject();
        return entries;
    }
    std::vector<QString> BoxTexts()
    {
        std::vector<QString> texts;
        for (const auto& box : m_boxes.m_boxes)
            texts.push_back(box.text);
        return texts;
    }
    bool Logged(const std::string& part)
    {
        for (const std::string& line : m_context.m_recordingLogger.GetMessages())
        {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    TestConfiguration m_configuration;
    TestViewContext m_context;
    MessageBoxRecorder m_boxes;
    HeaderWindow m_window; // owns the panel
    SettingsPanel* m_pPanel = nullptr;
};
