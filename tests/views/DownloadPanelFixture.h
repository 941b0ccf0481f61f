/*
 * Gives tests a download-list panel to drive and read through its widgets. The panel is built by
 * the first call that needs it, and the widget, row, header and selection helpers all go through
 * that call, so even a read such as Rows() builds it. Shots go in with Deliver, and the outcome is
 * read back from the table's model.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "MessageBoxRecorder.h"
#include "TestConfiguration.h"
#include "TestViewContext.h"
#include "View/DownloadedList/DownloadMonitorPanel.h"
#include "View/DownloadedList/DownloadShotListModel.h"
#include "View/Widgets/CustomTableView.h"

// A downloaded-shot panel on the shipped configuration with a fake
// controller, its widgets found by name. Tests that need another
// configuration change it before calling Panel() the first time.
class DownloadPanelFixture : public ::testing::Test
{
protected:
    DownloadMonitorPanel& Panel()
    {
        if (!m_pPanel)
            m_pPanel = std::make_unique<DownloadMonitorPanel>(nullptr, nullptr);
        return *m_pPanel;
    }
    template <class Widget = QWidget>
    Widget* Find(const char* name)
    {
        // The object name and the widget type must both match. A miss fails the test but still
        // returns null, because the fatal ASSERT macros cannot be used in a function that returns
        // a value.
        auto* pWidget = Panel().findChild<Widget*>(name);
        EXPECT_NE(pWidget, nullptr) << name;
        return pWidget;
    }
    QComboBox* Combo(const char* name) { return Find<QComboBox>(name); }
    CustomTableView* Table() { return Find<CustomTableView>("tblShot"); }
    DownloadShotListModel* Model() { return qobject_cast<DownloadShotListModel*>(Table()->model()); }
    FakeAppController& Controller() { return m_context.m_controller; }

    static Trellick::ShotInfo Shot(int64_t id, Trellick::ShotStatus status = Trellick::ShotStatus::Downloaded,
                                   const std::string& updated = "", const std::string& author = "",
                                   const std::string& media = "")
    {
        Trellick::ShotInfo shot{};
        shot.ShotID = id;
        shot.Status = status;
        shot.Updated = updated;
        shot.Metadata.Author = author;
        shot.Metadata.Media = media;
        return shot;
    }
    void Deliver(const std::vector<Trellick::ShotInfo>& shots) { Panel().UpdateShotList(&shots); }
    // The shot IDs of the table's rows, in order (the blank row as -999).
    std::vector<int64_t> Rows()
    {
        std::vector<int64_t> ids;
        for (int row = 0; row < Model()->rowCount(); ++row)
            ids.push_back(Model()->GetShot(row).ShotID);
        return ids;
    }
    QStringList Items(const char* combo)
    {
        QStringList items;
        for (int i = 0; i < Combo(combo)->count(); ++i)
            items.append(Combo(combo)->itemText(i));
        return items;
    }
    // Emits the header's own signal with a logical section index, so no mouse position is needed.
    void ClickHeader(int section) { emit Table()->horizontalHeader()->sectionClicked(section); }
    QString Header(int section) { return Model()->headerData(section, Qt::Horizontal).toString(); }
    // Selects the rows (whole rows, in the given order).
    void Select(std::initializer_list<int> rows)
    {
        Table()->clearSelection();
        // Each call adds to the selection, which is why it is cleared first: {2, 0} leaves both
        // rows selected. The Rows flag widens the column 0 cell to the whole row.
        for (int row : rows)
            Table()->selectionModel()->select(Model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TestConfiguration m_configuration;
    TestViewContext m_context;
    MessageBoxRecorder m_boxes;
    // Declared last so that it is destroyed first, while the configuration, context and recorder
    // above still exist.
    std::unique_ptr<DownloadMonitorPanel> m_pPanel;
};
