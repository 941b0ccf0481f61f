/*
 * Checks the message boxes that ViewUtil puts up, in three ways: blocking boxes are answered by a
 * synthetic key press, a MessageBoxRecorder captures boxes so that their look can be read back,
 * and boxes that do not block are opened on a window and their positions examined. A blocking call
 * returns only once its box is answered, so the key press has to be armed before the call. The
 * position tests find their boxes again among the window's direct children, and run the event loop
 * before they measure anything.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "BoxLayout.h"
#include "EventLoop.h"
#include "MessageBoxRecorder.h"
#include "ProgramFont.h"
#include "View/ViewUtil.h"

namespace {

// Presses a key in the box once it is shown (the real exec()).
void PressInBox(int key, bool tickCheckBox = false)
{
    // The timer lives on the heap because it must outlive this function: it fires later, from the
    // event loop that the box itself runs. It disposes of itself after the key press, so the
    // caller owns nothing.
    auto* pTimer = new QTimer();
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, key, tickCheckBox]() {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box is not up yet. The timer keeps running, so the next tick, 20 ms later, tries
        // again.
        if (pBox == nullptr || !pBox->isVisible())
            return;
        // Stopped before the key goes out, so that no later tick can press the key in the next
        // box. The deletion is deferred because this code runs inside the timer's own signal.
        pTimer->stop();
        pTimer->deleteLater();
        // The tick must come before the key, since the key ends the box. Without tickCheckBox the
        // state is left as the box set it up.
        if (tickCheckBox && pBox->checkBox() != nullptr)
            pBox->checkBox()->setChecked(true);
        // sendEvent delivers at once and does not take ownership, so the event can sit on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(pBox, &press);
    });
    pTimer->start(20);
}

TEST(MessageBoxTest, ReturnAnswersTheDefaultButton)
{
    PressInBox(Qt::Key_Return);
    // No is the second of the two buttons, so this answer follows the default argument and not the
    // order of the buttons.
    EXPECT_EQ(ViewUtil::ShowMessageBox(nullptr, "Sure?", "Confirmation", QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::NoIcon, QMessageBox::No),
              QMessageBox::No);
    // Armed again, because each timer serves one box. This box is given no default button, and
    // Return must still answer its only one.
    PressInBox(Qt::Key_Return);
    EXPECT_EQ(ViewUtil::ShowMessageBox(nullptr, "Failed.", "Error", QMessageBox::Ok, QMessageBox::Critical),
              QMessageBox::Ok);
}

TEST(MessageBoxTest, CheckBoxStateComesBack)
{
    for (bool tick : {true, false})
    {
        // Starts as the opposite of the expected state, so the test passes only if the call writes
        // the result: with tick false, checked starts true and must come back false.
        bool checked = !tick;
        PressInBox(Qt::Key_Return, tick);
        ViewUtil::ShowMessageBoxWithCheck(nullptr, "Disk full.", "Error", QMessageBox::Ok, QMessageBox::Critical,
                                          &checked);
        EXPECT_EQ(checked, tick);
    }
}

// Every box looks alike, the questions and those left standing: on top,
// dark, the "Common" button texts.
TEST(MessageBoxTest, LookOfTheBoxes)
{
    // While the recorder is in place the boxes need no key press. It keeps them in call order: 0
    // is the question, 1 the error with the check box, 2 the notice.
    MessageBoxRecorder recorder;
    ViewUtil::ShowMessageBox(nullptr, "Sure?", "Confirmation", QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::NoIcon, QMessageBox::No);
    bool checked = false;
    ViewUtil::ShowMessageBoxWithCheck(nullptr, "Disk full.", "Error", QMessageBox::Ok, QMessageBox::Critical,
                                      &checked);
    ViewUtil::OpenNotice(nullptr, "Folder not found.", "Error", QMessageBox::Warning);
    // Must stop the test on failure, since the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(recorder.m_boxes.size(), 3u);
    const MessageBoxRecorder::Box& question = recorder.m_boxes[0];
    EXPECT_EQ(question.text, "Sure?");
    EXPECT_EQ(question.title, "Confirmation");
    EXPECT_EQ(question.icon, QMessageBox::NoIcon);
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    EXPECT_TRUE(question.staysOnTop);
    EXPECT_EQ(question.styleSheet, "QMessageBox { background-color: #000 } QMessageBox QLabel{ color: #FFFFFF}");
    EXPECT_TRUE(question.buttonTexts.contains("Yes"));
    EXPECT_TRUE(question.buttonTexts.contains("No"));
    EXPECT_FALSE(question.hasCheckBox);
    const MessageBoxRecorder::Box& error = recorder.m_boxes[1];
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttonTexts, QStringList{"OK"});
    // No default was passed, and the record shows it as NoButton instead of the OK button.
    EXPECT_EQ(error.defaultButton, QMessageBox::NoButton);
    EXPECT_TRUE(error.hasCheckBox);
    EXPECT_EQ(error.checkBoxText, "Don't show again");
    const MessageBoxRecorder::Box& notice = recorder.m_boxes[2];
    EXPECT_EQ(notice.title, "Error");
    EXPECT_EQ(notice.icon, QMessageBox::Warning);
    EXPECT_EQ(notice.buttonTexts, QStringList{"OK"});
    EXPECT_TRUE(notice.staysOnTop);
    // Compared with the question's sheet, so the literal text stands in one place only.
    EXPECT_EQ(notice.styleSheet, question.styleSheet);
}

// Boxes that come while others are still open (a read-only download folder
// fails the downloads and the combine at once) are each in sight: none opens
// over another, also after one of them was closed.
TEST(MessageBoxTest, BoxesOpenTogetherDoNotCoverEachOther)
{
    QWidget window;
    window.setGeometry(0, 0, 500, 300);
    window.show();
    auto open = [&](const QString& text) {
        ViewUtil::OpenMessageBox(&window, text, "Error", QMessageBox::Ok, QMessageBox::Critical, false, nullptr);
    };
    // A closed box can still be a child of the window, so only visible ones count. The list is
    // built anew on each call and thus reflects boxes opened or closed since.
    auto openBoxes = [&] {
        QList<QMessageBox*> boxes;
        for (QMessageBox* pBox : window.findChildren<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly))
        {
            if (pBox->isVisible())
                boxes.append(pBox);
        }
        return boxes;
    };
    // Compares each pair once: three boxes give 0-1, 0-2 and 1-2. frameGeometry() includes the
    // window frame, so title bars may not overlap either.
    auto expectApart = [&] {
        const QList<QMessageBox*> boxes = openBoxes();
        for (int i = 0; i < boxes.size(); ++i)
        {
            for (int j = i + 1; j < boxes.size(); ++j)
            {
                EXPECT_FALSE(boxes[i]->frameGeometry().intersects(boxes[j]->frameGeometry()))
                    << boxes[i]->text().toStdString() << " and " << boxes[j]->text().toStdString();
            }
        }
    };

    open("Please check the existence of the destination folder and access rights.");
    open("There is a problem with the output destination.");
    open("An unexpected error has occurred.");
    // Lets pending show and move events run, so that the positions read below are the final ones.
    QCoreApplication::processEvents();
    ASSERT_EQ(openBoxes().size(), 3);
    expectApart();

    // One of the three goes and another comes, so the count is three again and the newcomer has to
    // keep clear of the two left standing.
    openBoxes()[1]->close();
    open("No permission for file.");
    QCoreApplication::processEvents();
    ASSERT_EQ(openBoxes().size(), 3);
    expectApart();
    for (QMessageBox* pBox : openBoxes())
        pBox->close();
}

// Four boxes at once on a small screen (the offscreen platform's, with the
// program's font): each lies on the screen, and none covers the buttons or
// the check box of another, also those of a box opened after one was closed.
TEST(MessageBoxTest, FourBoxesOnASmallScreenCanAllBeAnswered)
{
    // Created ahead of the window and the boxes, because the width of the text decides how large
    // the boxes become.
    const ProgramFont font;
    QWidget window;
    window.setGeometry(window.screen()->availableGeometry());
    window.show();
    auto openBoxes = [&window] {
        std::vector<QMessageBox*> boxes;
        for (QMessageBox* pBox : window.findChildren<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly))
        {
            if (pBox->isVisible())
                boxes.push_back(pBox);
        }
        return boxes;
    };
    // Long and multi-line texts make large boxes, and one of them carries a check box as well. The
    // fifth entry is held back until a box has been closed.
    const struct
    {
        const char* text;
        QMessageBox::Icon icon;
        bool withCheck;
    } messages[] = {
        {"The download was paused due to a network error.\nPlease check your network or network settings.",
         QMessageBox::Critical, false},
        {"The Combine was failed due to insufficient space on the save destination drive.", QMessageBox::Critical,
         true},
        {"There is a problem with the output destination.\nDownload Folder : "
         "/media/crew-one/footage/crew-one-camera-a-day-two/2024-05-15/original",
         QMessageBox::Critical, false},
        {"Download cannot start.\nAllocate free space of the specified size or more in the physical memory.\n"
         "Regulation size:1024 MB",
         QMessageBox::Warning, false},
        {"An unexpected error has occurred.", QMessageBox::Critical, false},
    };
    for (int i = 0; i < 4; ++i)
        ViewUtil::OpenMessageBox(&window, messages[i].text, "Error", QMessageBox::Ok, messages[i].icon,
                                 messages[i].withCheck, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(openBoxes().size(), 4u);
    // Weaker than the pairwise test above: boxes this large may overlap, as long as each can still
    // be answered.
    EXPECT_TRUE(BoxLayout::Answerable(openBoxes()));

    // The list is fetched again after the close and the new box, since the earlier one would still
    // hold the closed box.
    openBoxes()[1]->close();
    ViewUtil::OpenMessageBox(&window, messages[4].text, "Error", QMessageBox::Ok, messages[4].icon, false, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(openBoxes().size(), 4u);
    EXPECT_TRUE(BoxLayout::Answerable(openBoxes()));
    for (QMessageBox* pBox : openBoxes())
        pBox->close();
}

} // namespace
