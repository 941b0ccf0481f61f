/*
 * Presses the clearing buttons of the settings panel and checks which message boxes appear and
 * which deletions reach the controller. The fake controller and the box recorder note what
 * happens, so a test sets the range and the answer first, then clicks, then reads both records.
 * The records grow during a test, so they are either emptied between phases or counted across
 * them. Where quitting matters, the click has to happen inside a running event loop.
 */
#include "SettingsPanelFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include "View/Settings/AppSettingPanel.h"

namespace {

// The cast is needed because the value does not fit a signed 32-bit HRESULT. Its top bit is set,
// so it reads as a failure code.
constexpr HRESULT kRefused = static_cast<HRESULT>(0xA1010101u);

class DataClearingTest : public SettingsPanelFixture<AppSettingPanel>
{
protected:
    // click() toggles a check box, so it is used just where the state differs. The dates are
    // written even for a bound that is off, which lets a case leave a misleading date behind a
    // cleared box.
    void SetRange(bool start, QDate from, bool end, QDate to)
    {
        if (Find<QCheckBox>("autoDownloadStartDateCheckBox")->isChecked() != start)
            Find<QCheckBox>("autoDownloadStartDateCheckBox")->click();
        if (Find<QCheckBox>("autoDownloadEndDateCheckBox")->isChecked() != end)
            Find<QCheckBox>("autoDownloadEndDateCheckBox")->click();
        Find<QDateEdit>("autoDownloadStartDateEdit")->setDate(from);
        Find<QDateEdit>("autoDownloadEndDateEdit")->setDate(to);
    }
    // Clicks the button inside an event loop; true when the application was asked to quit.
    bool ClickQuits(const char* button)
    {
        // Run by the application's own loop, which forgets a quit once it has
        // ended; the timers go with their context, so none fires afterwards.
        QObject context;
        // The click waits until exec() is running, because a quit requested before the loop starts
        // has no effect. The fallback exit(1) is queued after the click handler has returned: a
        // quit from the handler makes exec() return 0, and without one the fallback ends the loop
        // with 1.
        QTimer::singleShot(0, &context, [&]() {
            Find<QPushButton>(button)->click();
            QTimer::singleShot(0, &context, []() { QCoreApplication::exit(1); });
        });
        return QCoreApplication::exec() == 0;
    }
};

// The confirmation names the range when both bounds are on; the controller gets
// the days of the bounds that are on, unapplied and whatever automatic download says.
TEST_F(DataClearingTest, PeriodClear)
{
    // The last two cases put 2020 in the end date while that bound is off. It lies before the
    // start date, so a check that looked at a disabled bound would show an error instead of the
    // question. The one-day case shows that equal dates are a valid range.
    const struct
    {
        const char* name;
        bool start, end;
        QDate from, to;
        const char* text;
    } cases[] = {
        {"both", true, true, QDate(2024, 1, 1), QDate(2024, 1, 31),
         "Deletes the specified range of data in the database.\nIs it OK?\n\n2024/01/01 - 2024/01/31"},
        {"one day", true, true, QDate(2024, 2, 29), QDate(2024, 2, 29),
         "Deletes the specified range of data in the database.\nIs it OK?\n\n2024/02/29 - 2024/02/29"},
        {"start only", true, false, QDate(2024, 1, 1), QDate(2020, 1, 1),
         "Deletes the specified range of data in the database.\nIs it OK?"},
        {"none", false, false, QDate(2024, 1, 1), QDate(2020, 1, 1), "Delete all the data in the database.\nIs it OK?"},
    };
    Panel();
    m_boxes.m_userAnswer = QMessageBox::Yes;
    for (const auto& c : cases)
    {
        // Old records would break the counts of one and make index 0 show the previous case.
        m_boxes.m_boxes.clear();
        Controller().m_shotDataDeletions.clear();
        SetRange(c.start, c.from, c.end, c.to);
        Find<QPushButton>("databaseClearButton")->click();
        ASSERT_EQ(m_boxes.m_boxes.size(), 1u) << c.name;
        const MessageBoxRecorder::Box& box = m_boxes.m_boxes[0];
        EXPECT_EQ(box.text, c.text) << c.name;
        EXPECT_EQ(box.title, "Confirmation");
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.defaultButton, QMessageBox::No);
        ASSERT_EQ(Controller().m_shotDataDeletions.size(), 1u) << c.name;
        const FakeAppController::ShotDataDeletion& d = Controller().m_shotDataDeletions[0];
        EXPECT_EQ(d.hasFrom, c.start) << c.name;
        EXPECT_EQ(d.hasTo, c.end) << c.name;
        if (c.start)
        {
            EXPECT_EQ(QDate(d.from.year, d.from.month, d.from.day), c.from);
            // The lower bound starts at midnight with no offset; the sum covers four fields in one
            // check.
            EXPECT_EQ(d.from.hour + d.from.minute + d.from.second + d.from.offset, 0);
        }
        if (c.end)
        {
            EXPECT_EQ(QDate(d.to.year, d.to.month, d.to.day), c.to);
        }
    }
    // Clearing by period leaves the work directory alone, even without bounds, where the question
    // is worded like that of the full clear.
    EXPECT_EQ(Controller().m_workDirectoryDeletions, 0);
    EXPECT_FALSE(Stored<bool>("Local.AutoDownload.IsStartDateEnabled")) << "the range is not applied";
}

TEST_F(DataClearingTest, NothingIsDeletedWithoutYes)
{
    Panel();
    SetRange(true, QDate(2024, 1, 2), true, QDate(2024, 1, 1));
    Find<QPushButton>("databaseClearButton")->click();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"The start date is set later than the end date."});
    SetRange(true, QDate(2024, 1, 1), true, QDate(2024, 1, 2));
    for (const char* button : {"databaseClearButton", "databaseAllClearButton", "allDataDeleteButton"})
        EXPECT_FALSE(ClickQuits(button)) << button; // closed with its default, No
    // One error for the reversed range plus one question for each of the three buttons makes four.
    EXPECT_EQ(m_boxes.m_boxes.size(), 4u);
    EXPECT_TRUE(Controller().m_shotDataDeletions.empty());
    EXPECT_EQ(Controller().m_workDirectoryDeletions, 0);
    EXPECT_EQ(Controller().m_deleteDataFilesRequests, 0);

    m_boxes.m_boxes.clear();
    Controller().m_isDownloadRunning = true;
    // Yes would let a deletion through, so the running download is what has to stop it.
    m_boxes.m_userAnswer = QMessageBox::Yes;
    for (const char* button : {"databaseClearButton", "databaseAllClearButton", "allDataDeleteButton"})
        EXPECT_FALSE(ClickQuits(button)) << button;
    const QString refusal =
        "It cannot be deleted because the download is in progress.\nPlease stop the download and try again.";
    // Three refusals and no question: the download is checked before the user is asked.
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{refusal, refusal, refusal}));
    EXPECT_TRUE(Controller().m_shotDataDeletions.empty());
    EXPECT_EQ(Controller().m_deleteDataFilesRequests, 0);
}

TEST_F(DataClearingTest, AllDatabaseClear)
{
    Panel();
    m_boxes.m_userAnswer = QMessageBox::Yes;
    Find<QPushButton>("databaseAllClearButton")->click();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"Delete all the data in the database.\nIs it OK?"});
    ASSERT_EQ(Controller().m_shotDataDeletions.size(), 1u);
    EXPECT_FALSE(Controller().m_shotDataDeletions[0].hasFrom);
    EXPECT_FALSE(Controller().m_shotDataDeletions[0].hasTo);
    EXPECT_EQ(Controller().m_workDirectoryDeletions, 1);
}

// All Clear quits only once the controller has taken the request; a refusal is
// shown and the application stays.
TEST_F(DataClearingTest, AllClear)
{
    Panel();
    m_boxes.m_userAnswer = QMessageBox::Yes;
    // m_isDownloadRunning is not set here, so the refusal comes from the result of the request
    // itself, after the user has said Yes.
    Controller().m_deleteDataFilesResult = kRefused;
    EXPECT_FALSE(ClickQuits("allDataDeleteButton"));
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{
                              "Delete all data except the setting information and exit the application.\nIs it OK?",
                              "It cannot be deleted because the download is in progress.\n"
                              "Please stop the download and try again."}));
    EXPECT_TRUE(Logged("[0xA1010101] Failed to request the deletion of the data files."));

    Controller().m_deleteDataFilesResult = S_OK;
    EXPECT_TRUE(ClickQuits("allDataDeleteButton"));
    // The count runs over both clicks: one refused, one accepted.
    EXPECT_EQ(Controller().m_deleteDataFilesRequests, 2);
    EXPECT_TRUE(Controller().m_shotDataDeletions.empty());
}

} // namespace
