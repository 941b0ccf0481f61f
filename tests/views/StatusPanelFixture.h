/*
 * Supplies panel tests with a status monitor panel, a fake controller that records its requests
 * and a recorder for message boxes. Helpers look widgets up by object name on each call, so a test
 * reads the current state and keeps no pointers of its own.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "MessageBoxRecorder.h"
#include "TestViewContext.h"
#include "View/StatusList/ShotListModel.h"
#include "View/StatusList/StatusMonitorPanel.h"
#include "View/Widgets/CustomTableView.h"

// A status monitor panel with a fake controller, its widgets found by name.
class StatusPanelFixture : public ::testing::Test
{
protected:
    StatusPanelFixture()
        : m_panel(nullptr, nullptr)
    {
    }

    // A missing widget is reported but does not end the test; the null pointer is returned, and a
    // caller that uses it directly will crash after the message.
    template <class Widget = QWidget>
    Widget* Find(const char* name)
    {
        auto* pWidget = m_panel.findChild<Widget*>(name);
        EXPECT_NE(pWidget, nullptr) << name;
        return pWidget;
    }
    QComboBox* Combo(const char* name) { return Find<QComboBox>(name); }
    CustomTableView* Table() { return Find<CustomTableView>("tblShot"); }
    ShotListModel* Model() { return qobject_cast<ShotListModel*>(Table()->model()); }
    // This is the live record, so a reference to one of its elements may dangle once another
    // request is added.
    const std::vector<Trellick::ShotFilterSettings>& Requests() { return m_context.m_controller.m_shotListRequests; }

    static Trellick::ShotInfo Shot(int number, Trellick::ShotStatus status = Trellick::ShotStatus::None,
                                   const std::string& author = "", const std::string& media = "")
    {
        Trellick::ShotInfo shot{};
        // The ID differs from the number (1001 gives 1), so mixing up the two shows in a test.
        shot.ShotID = number - 1000;
        shot.ShotNumber = number;
        shot.Status = status;
        shot.Progress = -1.0f;
        shot.Metadata.Author = author;
        shot.Metadata.Media = media;
        return shot;
    }
    // The shot numbers of the table's rows, in order.
    std::vector<int> Rows()
    {
        std::vector<int> numbers;
        // The blank last row counts in rowCount, so it would be listed here too.
        for (int row = 0; row < Model()->rowCount(); ++row)
            numbers.push_back(Model()->GetShot(row).ShotNumber);
        return numbers;
    }
    QStringList Items(const char* combo)
    {
        QStringList items;
        for (int i = 0; i < Combo(combo)->count(); ++i)
            items.append(Combo(combo)->itemText(i));
        return items;
    }

    // Members are built in this order and destroyed in reverse, so the context and the recorder
    // exist for the panel's whole life.
    TestViewContext m_context;
    MessageBoxRecorder m_boxes;
    StatusMonitorPanel m_panel;
};
