/*
 * Drives the slide-out menu in a window that is really shown, with its events running. Opening and
 * closing take time, so the tests wait for an end state, read from the backdrop's style sheet and
 * the position of the menu panel, before they go on. Signal spies record which entry was chosen
 * and when the menu reported that it had closed. The last test is separate and checks how a panel
 * finds its main window.
 */
#include <gtest/gtest.h>

#include <QHoverEvent>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest/QTest>

#include "EventLoop.h"
#include "View/DrawerMenu.h"
#include "View/PanelBase.h"
#include "View/Widgets/CustomPushButton.h"

namespace {

// Object names of the entries. The loops below cover just these, so a new entry has to be added
// here to be tested.
const char* const kEntries[] = {"statusMonitorButton", "downloadedListButton", "appSettingButton",
                                "networkSettingButton", "supportInfoButton", "logButton"};

class DrawerMenuTest : public ::testing::Test
{
protected:
    DrawerMenuTest()
    {
        // Sized before the menu is built, because the first test expects the menu to have the
        // window's size.
        m_window.resize(960, 709);
        m_window.show();
        m_pMenu = new DrawerMenu(nullptr, &m_window);
    }

    CustomPushButton* Entry(const char* name) { return m_pMenu->findChild<CustomPushButton*>(name); }
    bool IsHighlighted(const char* name) { return Entry(name)->styleSheet().contains("background-color"); }
    bool BackdropIs(const char* alpha)
    {
        // The two digits are the alpha part of #AARRGGBB over black: "80" is about half opaque and
        // "00" fully clear. The whole text is compared, so shades in between do not match.
        return m_pMenu->styleSheet() == QString("background-color: #") + alpha + "000000;";
    }
    QWidget* MenuPanel() { return m_pMenu->findChild<QWidget*>("menuPanel"); }

    QWidget m_window;
    DrawerMenu* m_pMenu;
};

TEST_F(DrawerMenuTest, OpensOverTheWindowWithTheCurrentEntryHighlighted)
{
    EXPECT_EQ(m_pMenu->size(), QSize(960, 709));
    EXPECT_EQ(MenuPanel()->height(), 709);
    EXPECT_EQ(Entry("logButton")->text(), "Log");
    EXPECT_EQ(m_pMenu->findChild<QLabel*>("menuLabel")->text(), "Menu");

    m_pMenu->show(PanelType::NetworkSetting);
    // Waits for the backdrop and the panel together, as reaching one end state does not prove the
    // other.
    ASSERT_TRUE(ProcessEventsUntil([this]() { return BackdropIs("80") && MenuPanel()->pos() == QPoint(0, 0); }));
    for (const char* name : kEntries)
        EXPECT_EQ(IsHighlighted(name), std::string(name) == "networkSettingButton") << name;
    EXPECT_TRUE(Entry("networkSettingButton")->styleSheet().endsWith("background-color: #75191D;"));

    CustomPushButton* pLog = Entry("logButton");
    // Made by hand so that the real pointer plays no part. sendEvent returns after delivery, so
    // the style can be checked at once.
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(pLog, &enter);
    EXPECT_TRUE(pLog->styleSheet().endsWith("background-color: #E60000;"));
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QApplication::sendEvent(pLog, &leave);
    EXPECT_FALSE(IsHighlighted("logButton"));
}

// An entry reports its panel first and then slides the menu out.
TEST_F(DrawerMenuTest, EntryClickSelectsAndCloses)
{
    m_pMenu->show(PanelType::StatusMonitor);
    QSignalSpy status(m_pMenu, &DrawerMenu::statusMonitorSelected);
    QSignalSpy log(m_pMenu, &DrawerMenu::logSelected);
    QSignalSpy closed(m_pMenu, &DrawerMenu::closed);
    ASSERT_TRUE(ProcessEventsUntil([this]() { return BackdropIs("80"); }));

    QTest::mouseClick(Entry("statusMonitorButton"), Qt::LeftButton);
    EXPECT_EQ(status.count(), 1);
    // The choice is reported within the click, while closed() comes only after events have run.
    EXPECT_EQ(closed.count(), 0);
    ASSERT_TRUE(ProcessEventsUntil([&closed]() { return closed.count() == 1; }));
    EXPECT_TRUE(BackdropIs("00"));
    // Closed, the panel is parked 200 pixels left of the window's edge.
    EXPECT_EQ(MenuPanel()->pos(), QPoint(-200, 0));
    EXPECT_EQ(log.count(), 0);
    EXPECT_TRUE(IsHighlighted("statusMonitorButton"));
}

TEST_F(DrawerMenuTest, PressOutsideTheEntriesClosesWithoutSelecting)
{
    // A value that belongs to none of the entries, so no entry may be highlighted.
    m_pMenu->show(static_cast<PanelType>(7));
    ASSERT_TRUE(ProcessEventsUntil([this]() { return BackdropIs("80"); }));
    for (const char* name : kEntries)
        EXPECT_FALSE(IsHighlighted(name)) << name;

    QSignalSpy closed(m_pMenu, &DrawerMenu::closed);
    QList<QSignalSpy*> selections;
    // The signals share one member-pointer type, which lets a single list hold them. The spies are
    // created on the heap because they cannot be copied, and are deleted at the end.
    for (auto signal : {&DrawerMenu::statusMonitorSelected, &DrawerMenu::downloadedListSelected,
                        &DrawerMenu::appSettingSelected, &DrawerMenu::networkSettingSelected,
                        &DrawerMenu::supportInfoSelected, &DrawerMenu::logSelected})
        selections.append(new QSignalSpy(m_pMenu, signal));
    // One press lands on the menu's title and one on the backdrop; neither may count as a choice.
    QTest::mousePress(m_pMenu->findChild<QLabel*>("menuLabel"), Qt::LeftButton);
    QTest::mousePress(m_pMenu, Qt::LeftButton, Qt::NoModifier, QPoint(700, 300));
    ASSERT_TRUE(ProcessEventsUntil([&closed]() { return closed.count() >= 1; }));
    ASSERT_TRUE(ProcessEventsUntil([this]() { return BackdropIs("00"); }));
    for (QSignalSpy* pSpy : selections)
        EXPECT_EQ(pSpy->count(), 0);
    qDeleteAll(selections);
}

TEST(PanelBaseTest, MainWindowIsTheTopAncestor)
{
    QMainWindow window;
    auto* pStack = new QStackedWidget(&window);
    window.setCentralWidget(pStack);
    auto* pPanel = new PanelBase(PanelType::Log, nullptr, pStack);
    EXPECT_EQ(pPanel->GetMainWindow<QMainWindow>(), &window);
    EXPECT_EQ(pPanel->GetPanelType(), PanelType::Log);

    // Without a parent there is no main window to find, and the answer is null.
    PanelBase alone(PanelType::SupportInfo, nullptr, nullptr);
    EXPECT_EQ(alone.GetMainWindow<QMainWindow>(), nullptr);
}

} // namespace
