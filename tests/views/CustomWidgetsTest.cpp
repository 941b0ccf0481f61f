/*
 * Tests two widgets: a push button that shows selection and hovering through its style sheet, and
 * a table view that starts file drags and reports its vertical scroll bar coming and going. Events
 * are sent straight to the widgets, so no real pointer is needed, and signal spies and counters
 * record the reactions. Where the view reacts only through the event loop, a test first waits with
 * ProcessEventsUntil and then counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QHoverEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItem>
#include <QStandardItemModel>

#include "EventLoop.h"
#include "View/StatusList/ShotListModel.h"
#include "View/Widgets/CustomPushButton.h"
#include "View/Widgets/CustomTableView.h"

namespace {

// Style sheets are compared as plain text, so spaces, the closing semicolon and capital hex digits
// all count. The colours are appended to this base, which therefore has to end in a semicolon.
const QString kBase = "color: white; Text-align: left; border: 0px;";
const QString kSelected = kBase + "background-color: #75191D;";
const QString kHover = kBase + "background-color: #E60000;";

// Hovering wins over selection, and each state puts its colour on the remembered base style
// instead of piling it onto the other's.
TEST(CustomPushButtonTest, SelectedAndHoverColours)
{
    CustomPushButton button;
    button.m_selectedColor = QColor(0x75, 0x19, 0x1D);
    button.m_hoverColor = QColor(0xE6, 0x00, 0x00);
    // The style has to be set before show(), because the button remembers as its base the style it
    // has when shown.
    button.setStyleSheet(kBase);
    button.show();

    button.SetSelected(true);
    EXPECT_EQ(button.styleSheet(), kSelected);
    button.SetHovered(true);
    EXPECT_EQ(button.styleSheet(), kHover);
    button.SetHovered(false);
    EXPECT_EQ(button.styleSheet(), kSelected);

    button.SetHovered(true);
    // Deselecting under the pointer changes nothing visible yet; the effect shows once hovering
    // ends and the plain base returns.
    button.SetSelected(false);
    EXPECT_EQ(button.styleSheet(), kHover);
    button.SetHovered(false);
    EXPECT_EQ(button.styleSheet(), kBase);

    // Shown again, the button remembers the style it has then, highlight included.
    button.SetSelected(true);
    button.hide();
    button.show();
    button.SetHovered(true);
    // The base now includes the selected colour, so the text holds two background colours, of
    // which the later one takes effect.
    EXPECT_EQ(button.styleSheet(), kSelected + "background-color: #E60000;");
}

TEST(CustomPushButtonTest, HoverEventsBecomeSignals)
{
    CustomPushButton button;
    QSignalSpy enter(&button, &CustomPushButton::hoverEnter);
    QSignalSpy leave(&button, &CustomPushButton::hoverLeave);
    QSignalSpy move(&button, &CustomPushButton::hoverMove);
    // One enter, two moves and one leave: the differing counts reveal a move that is reported as
    // an enter or a leave.
    for (QEvent::Type type : {QEvent::HoverEnter, QEvent::HoverMove, QEvent::HoverMove, QEvent::HoverLeave})
    {
        QHoverEvent event(type, QPointF(5, 5), QPointF(4, 4));
        // sendEvent delivers at once and does not take the event over, so a local object will do.
        // True means the button handled it.
        EXPECT_TRUE(QApplication::sendEvent(&button, &event));
    }
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(move.count(), 2);
    EXPECT_EQ(leave.count(), 1);
}

class CustomTableViewTest : public ::testing::Test
{
protected:
    CustomTableViewTest()
        : m_model(20, 3)
    {
        m_view.setModel(&m_model);
        m_view.resize(400, 300);
        // Counts the calls and leaves the list empty, so no real drag begins; that would hold up
        // the test in a loop of its own.
        m_view.m_dragFilesProvider = [this](QStringList&) { ++m_providerCalls; };
        m_view.show();
    }

    // button is the one that changed, NoButton for a move, and buttons are those held down. The
    // viewport gets the event because that is where a scroll area receives its mouse input.
    void Mouse(QEvent::Type type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, position, m_view.viewport()->mapToGlobal(position), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view.viewport(), &event);
    }

    // Declared before the view so that it is destroyed after it.
    QStandardItemModel m_model;
    CustomTableView m_view;
    int m_providerCalls = 0;
};

// Files are asked for only beyond the start-drag distance of a left press; a
// provider without files leaves an ordinary move.
TEST_F(CustomTableViewTest, DragStartsBeyondTheDragDistance)
{
    const QPoint start(40, 40);
    const int distance = QApplication::startDragDistance();
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_view.m_pressPos, start);
    // Exactly the distance is not enough. With a distance of 10, this move of (10, 0) asks for
    // nothing, and the next one, (10, 1), is the first to go beyond it.
    Mouse(QEvent::MouseMove, start + QPoint(distance, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_providerCalls, 0);
    Mouse(QEvent::MouseMove, start + QPoint(distance, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_providerCalls, 1);
    Mouse(QEvent::MouseButtonRelease, start + QPoint(distance, 1), Qt::LeftButton, Qt::NoButton);
    // (-1, -1) means that no press is pending, so the following move with no button held starts
    // nothing.
    EXPECT_EQ(m_view.m_pressPos, QPoint(-1, -1));

    Mouse(QEvent::MouseMove, start + QPoint(100, 100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_providerCalls, 1);
    Mouse(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseMove, start + QPoint(100, 100), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(m_providerCalls, 1);
}

// In a URL, # and ? begin the fragment and the query. Both paths must come back whole, so those
// characters have to be escaped when the URLs are made.
TEST_F(CustomTableViewTest, DragDataHoldsLocalFileUrls)
{
    std::unique_ptr<QMimeData> data(CustomTableView::MakeDragData({"/data/a #1.mp4", "/data/b?.mp4"}));
    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toLocalFile(), "/data/a #1.mp4");
    EXPECT_EQ(urls[1].toLocalFile(), "/data/b?.mp4");
}

TEST_F(CustomTableViewTest, VerticalScrollBarReportsShowAndHide)
{
    // One row fits the view, so the bar is hidden. The spy is created only then and misses any
    // signal from the fixture's 20 rows.
    m_model.setRowCount(1);
    ASSERT_TRUE(ProcessEventsUntil([this]() { return !m_view.verticalScrollBar()->isVisible(); }));
    QSignalSpy shown(&m_view, &CustomTableView::verticalScrollBarShowed);
    m_model.setRowCount(100);
    ASSERT_TRUE(ProcessEventsUntil([&shown]() { return shown.count() >= 1; }));
    // The wait ends at the first signal; this extra round lets a repeated one arrive and spoil the
    // count of one.
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown[0][0].toBool());
    EXPECT_TRUE(m_view.m_isVerticalScrollBarShown);

    m_model.setRowCount(1);
    ASSERT_TRUE(ProcessEventsUntil([&shown]() { return shown.count() >= 2; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.count(), 2);
    EXPECT_FALSE(shown[1][0].toBool());
    EXPECT_FALSE(m_view.m_isVerticalScrollBarShown);
}

// Rows of the status list that come one after another, the GUI thread idle
// between them (a page delivered shot by shot), are drawn together rather
// than each with a redraw of the whole list; once they stop, the list is
// drawn with all of them.
TEST_F(CustomTableViewTest, RowsComingOneByOneAreDrawnTogether)
{
    ShotListModel shots;
    m_view.setModel(&shots);
    ASSERT_TRUE(ProcessEventsUntil([this]() { return m_view.isVisible(); }));
    int paints = 0;
    struct PaintCounter : QObject
    {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            // The comparison adds 1 for a paint event and 0 for any other.
            count += pEvent->type() == QEvent::Paint;
            // False passes the event on, so the view still draws.
            return false;
        }
    } counter(paints);
    m_view.viewport()->installEventFilter(&counter);
    constexpr int kRows = 60;
    for (int i = 0; i < kRows; ++i)
    {
        Trellick::ShotInfo shot{};
        shot.ShotNumber = 1001 + i;
        shots.AddData(shot);
        // Gives the view a chance to draw after each row. Drawing every row by itself would come
        // to about 60 paints, while fewer than 30 are allowed.
        QCoreApplication::processEvents();
    }
    EXPECT_LT(paints, kRows / 2);
    // The model need not show all 60 rows when the loop ends, so this waits for the rest.
    EXPECT_TRUE(ProcessEventsUntil([&shots]() { return shots.rowCount() == kRows; }));
    m_view.viewport()->removeEventFilter(&counter);
    // shots is destroyed before the fixture's view, so the view goes back to the model that
    // outlives it.
    m_view.setModel(&m_model);
}

} // namespace
