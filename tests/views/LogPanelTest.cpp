#include <gtest/gtest.h>

#include <malloc.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "EventLoop.h"
#include "TestViewContext.h"
#include "UrlRecorder.h"
#include "View/Log/LogPanel.h"

namespace {

// The heap in use, mapped blocks (a large array of rows) included.
size_t InUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class LogPanelTest : public ::testing::Test
{
protected:
    QAbstractItemModel& Model() { return *m_panel.findChild<QTableView*>("logView")->model(); }
    QString Cell(int row, int column, int role = Qt::DisplayRole)
    {
        return Model().index(row, column).data(role).toString();
    }
    void Add(int level, const QString& content)
    {
        m_panel.addLog(level, QDateTime(QDate(2026, 5, 1), QTime(9, 8, 7)), "Source", content);
    }
    // The list once it holds rows records (they are listed in batches).
    QAbstractItemModel& Listed(int rows)
    {
        EXPECT_TRUE(ProcessEventsUntil([&]() { return Model().rowCount() >= rows; })) << rows;
        return Model();
    }

    TestViewContext m_context;
    UrlRecorder m_urls;
    LogPanel m_panel{nullptr, nullptr};
};

// The description takes the width that the number and time columns leave:
// a long message is whole where the window is wide enough.
TEST_F(LogPanelTest, DescriptionTakesTheFreeWidth)
{
    auto* pView = m_panel.findChild<QTableView*>("logView");
    const QHeaderView* pHeader = pView->horizontalHeader();
    for (int width : {1000, 1400})
    {
        m_panel.resize(width, 600);
        m_panel.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(pHeader->sectionSize(0), 100);
        EXPECT_EQ(pHeader->sectionSize(1), 150);
        EXPECT_LE(pHeader->sectionSize(3), pHeader->minimumSectionSize());
        EXPECT_EQ(pHeader->length(), pView->viewport()->width()) << width;
        EXPECT_GT(pHeader->sectionSize(2), pView->viewport()->width() - 100 - 150 - pHeader->minimumSectionSize() - 1)
            << width;
    }
}

// Every level but DEBUG is listed, numbered from 1 with its level's icon, its
// time and its text; the source is kept out of sight.
TEST_F(LogPanelTest, ListsEveryLevelButDebug)
{
    for (int level = 0; level <= 5; ++level)
        Add(level, QString("level %1").arg(level));
    ASSERT_EQ(Listed(5).rowCount(), 5);
    ASSERT_EQ(Model().columnCount(), 4);
    const int levels[] = {0, 2, 3, 4, 5};
    const QImage info = QImage(":/Resource/Image/Log_Info.png");
    const QImage warning = QImage(":/Resource/Image/Log_Warning.png");
    const QImage error = QImage(":/Resource/Image/Log_Error.png");
    const QImage* const icons[] = {&info, &info, &warning, &error, &error};
    for (int row = 0; row < 5; ++row)
    {
        EXPECT_EQ(Cell(row, 0), QString::number(row + 1));
        EXPECT_EQ(Cell(row, 1), "2026/05/01 09:08:07");
        EXPECT_EQ(Cell(row, 2), QString("level %1").arg(levels[row]));
        EXPECT_EQ(Cell(row, 2, Qt::ToolTipRole), Cell(row, 2));
        EXPECT_EQ(Cell(row, 3), "");
        const QPixmap icon = Model().index(row, 0).data(Qt::DecorationRole).value<QPixmap>();
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.toImage(), icons[row]->convertToFormat(icon.toImage().format())) << row;
        EXPECT_FALSE(Model().index(row, 1).data(Qt::DecorationRole).isValid());
        EXPECT_EQ(Model().index(row, 2).data(Qt::TextAlignmentRole).toInt(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal).toString(), "No.");
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal).toString(), "Timestamp");
    EXPECT_EQ(Model().headerData(2, Qt::Horizontal).toString(), "Description");
    EXPECT_FALSE(Model().headerData(3, Qt::Horizontal).isValid());
}

TEST_F(LogPanelTest, ClearStartsTheNumbersAgain)
{
    auto* pClear = m_panel.findChild<QPushButton*>("logClearButton");
    EXPECT_EQ(pClear->text(), "Clear Log");
    pClear->click();
    Add(2, "first");
    Add(1, "debug");
    Add(2, "second");
    EXPECT_EQ(Listed(2).rowCount(), 2);
    EXPECT_EQ(Cell(1, 0), "2");
    pClear->click();
    EXPECT_EQ(Model().rowCount(), 0);
    // Rows still waiting for their batch go too.
    Add(4, "waiting");
    pClear->click();
    Add(4, "again");
    EXPECT_EQ(Listed(1).rowCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Model().rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 2), "again");
}

// A service that writes a line per shot on every pass over thousands of shots
// (every record is kept until Clear): the rows of a repeated message share its
// text, so that each pass adds little more than the rows' own records.
TEST_F(LogPanelTest, RepeatedMessagesShareTheirText)
{
    const int shots = 5000;
    const int passes = 10;
    auto message = [](int shot) {
        return QString("Shot download status updated. : ShotNumber=%1, Status=Requesting").arg(900001 + shot);
    };
    // Between passes the event loop runs, as in the program (the view's
    // scrolling to each new row is laid out there).
    for (int shot = 0; shot < shots; ++shot)
        Add(2, message(shot));
    Listed(shots);
    const size_t before = InUse();
    for (int pass = 1; pass < passes; ++pass)
    {
        for (int shot = 0; shot < shots; ++shot)
            Add(2, message(shot));
        Listed(shots * (pass + 1));
    }
    const size_t grown = InUse() - before;

    ASSERT_EQ(Model().rowCount(), shots * passes);
    for (int row : {0, 4999, 5000, 27345, shots * passes - 1})
    {
        EXPECT_EQ(Cell(row, 0), QString::number(row + 1));
        EXPECT_EQ(Cell(row, 2), message(row % shots));
    }
    EXPECT_EQ(Cell(7, 2).constData(), Cell(shots * 3 + 7, 2).constData());
    // The record and the view's own per row take some 50 bytes; a copy of the
    // text per row took 180 more.
    EXPECT_LT(grown, static_cast<size_t>(shots * (passes - 1) * 80)) << grown;
}

// Messages that never repeat are listed whole, past the number of texts the
// list keeps for sharing.
TEST_F(LogPanelTest, ListsMessagesThatNeverRepeat)
{
    const int count = 40000;
    for (int i = 0; i < count; ++i)
        Add(3, QString("Clip %1 of a long list").arg(i));
    Add(3, "Clip 7 of a long list");
    ASSERT_EQ(Listed(count + 1).rowCount(), count + 1);
    for (int row : {0, 16383, 16384, 16385, 32768, count - 1})
        EXPECT_EQ(Cell(row, 2), QString("Clip %1 of a long list").arg(row));
    EXPECT_EQ(Cell(count, 2), "Clip 7 of a long list");
    EXPECT_EQ(Cell(count, 0), QString::number(count + 1));
}

// Records that come while the window's thread is busy elsewhere are listed
// together, in one insertion, and Auto scroll then shows the newest; unchecked,
// the view stays where the user left it.
TEST_F(LogPanelTest, RecordsComingTogetherAreListedTogether)
{
    auto* pView = m_panel.findChild<QTableView*>("logView");
    auto* pAutoScroll = m_panel.findChild<QCheckBox*>("autoScrollCheckBox");
    m_panel.resize(1000, 600);
    m_panel.show();
    int insertions = 0;
    QObject::connect(&Model(), &QAbstractItemModel::rowsInserted, [&insertions]() { ++insertions; });
    const int count = 3000;
    for (const bool follow : {true, false})
    {
        pAutoScroll->setChecked(follow);
        pView->scrollToTop();
        insertions = 0;
        const int before = Model().rowCount();
        for (int i = 0; i < count; ++i)
            Add(2, QString("Shot %1 requested").arg(i));
        Listed(before + count);
        EXPECT_EQ(insertions, 1) << follow;
        QCoreApplication::processEvents();
        const QModelIndex last = Model().index(Model().rowCount() - 1, 2);
        EXPECT_EQ(pView->viewport()->rect().contains(pView->visualRect(last)), follow);
        EXPECT_EQ(pView->indexAt(QPoint(1, 1)).row() == 0, !follow);
    }
}

TEST_F(LogPanelTest, OpensTheLogFolderTheControllerNames)
{
    QTemporaryDir folder;
    auto* pOpen = m_panel.findChild<QPushButton*>("openLogFolderButton");
    EXPECT_EQ(pOpen->text(), "Open Log Folder");
    pOpen->click();
    m_context.m_controller.m_logFolderResult = S_OK;
    pOpen->click();
    EXPECT_TRUE(m_urls.m_urls.empty());
    m_context.m_controller.m_logFolder = folder.path().toStdString();
    pOpen->click();
    ASSERT_EQ(m_urls.m_urls.size(), 1u);
    EXPECT_EQ(m_urls.m_urls[0], QUrl::fromLocalFile(folder.path()));
}

} // namespace
