/*
 * Drives the metadata edit dialog against a fake controller, with its message boxes captured and
 * answered by m_userAnswer. The dialog loads the shot while it is constructed, so the stored
 * metadata and the read result have to be set before that. The tests then fill fields by object
 * name, call Validation() or press OK, and look at the message, the recorded boxes and the
 * recorded writes. Controller and recorder outlive the single dialogs, so loops over several cases
 * clear both records themselves.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "EventLoop.h"
#include "MessageBoxRecorder.h"
#include "TestViewContext.h"
#include "View/Dialogs/MetaDataEditDialog.h"

namespace {

// Passed to each dialog, and expected back as the first half of a recorded write.
constexpr int kShotNumber = 1201;

// Each test gets a new fixture, so metadata and results set in one test do not reach the next.
// Within a test they persist from dialog to dialog.
class MetaDataEditDialogTest : public ::testing::Test
{
protected:
    FakeAppController& Controller() { return m_context.m_controller; }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A wrong name
    // is therefore reported, and the caller still receives the null pointer.
    static QLineEdit* Edit(MetaDataEditDialog& dialog, const char* name)
    {
        auto* pEdit = dialog.findChild<QLineEdit*>(name);
        EXPECT_NE(pEdit, nullptr) << name;
        return pEdit;
    }

    TestViewContext m_context;
    MessageBoxRecorder m_boxes;
};

// Heads each message about failed fields; the tests append the expected field names. Both line
// breaks belong to it, which leaves an empty line before the names.
const char kInvalid[] = "There is a place where an invalid value is entered.\n\n";

// Each input is checked alone; the coordinates field shows the converted form afterwards.
TEST_F(MetaDataEditDialogTest, ValidationRules)
{
    // Ten characters of three bytes each make 30 bytes in UTF-8 and pass; an eleventh makes 33 and
    // fails. Eleven characters would be far below the 31 Latin letters that fail for other names,
    // so length is not counted in characters.
    const QString japanese10 = QString::fromUtf8("撮影者撮影者撮影者撮");
    // Most rows sit on either side of a limit. A clip name may have 100 letters but not 101.
    // Latitude N90.99999 passes and N91.00000 fails, so the limit acts on the whole degrees.
    // -270.12345 is first converted to W270.12345 and then refused, which shows that conversion
    // comes before the range check.
    const struct
    {
        const char* field;
        QString text;
        // The name as the message shows it, not the object name. A value that cannot be split into
        // two coordinates is reported under both names, as with "1,2,3" or a latitude alone.
        const char* failed; // null: the input passes
        const char* shown;  // the coordinates field afterwards, when it is the one
    } cases[] = {
        {"ledCreator", japanese10, nullptr, nullptr},
        {"ledCreator", japanese10 + QString::fromUtf8("者"), "Creator", nullptr},
        {"ledUserClipName", QString(100, 'u'), nullptr, nullptr},
        {"ledUserClipName", QString(101, 'u'), "User clip name", nullptr},
        {"ledShooter", QString(31, 's'), "Shooter", nullptr},
        {"ledReporter", QString(31, 'r'), "Reporter", nullptr},
        {"ledPlaceName", QString(101, 'p'), "Place name", nullptr},
        {"ledProgramName", QString(101, 'p'), "Program name", nullptr},
        {"ledPurpose", QString(101, 'p'), "Purpose", nullptr},
        {"ledObject", QString(101, 'o'), "Object", nullptr},
        {"ledLatitude", "35.1234567,139.7654321", nullptr, "N35.12345,E139.76543"},
        {"ledLatitude", "-33.9,-70.12345", nullptr, "S33.90000,W70.12345"},
        {"ledLatitude", "-33.9,-270.12345", "Longitude", "S33.90000,W270.12345"},
        {"ledLatitude", "N35.12345, E139.76543", nullptr, "N35.12345,E139.76543"},
        {"ledLatitude", "N91.00000,E10.00000", "Latitude", nullptr},
        {"ledLatitude", "N90.99999,E180.00000", nullptr, nullptr},
        {"ledLatitude", "N10.00000,E181.00000", "Longitude", nullptr},
        {"ledLatitude", "1,2,3", "Latitude, Longitude", "1,2,3"},
        {"ledLatitude", "N35.12345", "Latitude, Longitude", nullptr},
        {"ledAltitude", "0", nullptr, nullptr},
        {"ledAltitude", "+0", nullptr, nullptr},
        {"ledAltitude", "-1234", nullptr, nullptr},
        {"ledAltitude", "123456", nullptr, nullptr},
        {"ledAltitude", "0123", "Altitude", nullptr},
        {"ledAltitude", "+1234567", "Altitude", nullptr},
        {"ledAltitude", "12a", "Altitude", nullptr},
        {"ledSceneNo", "0", "Scene No.", nullptr},
        {"ledSceneNo", "007", "Scene No.", nullptr},
        {"ledSceneNo", "4294967295", nullptr, nullptr},
        {"ledSceneNo", "4294967296", "Scene No.", nullptr},
        {"ledTakeNo", "12", nullptr, nullptr},
        {"ledTakeNo", "-1", "Take No.", nullptr},
    };
    // A new dialog for each row, so a bad value from one row cannot fail the next. The number rows
    // take 4294967295, the largest unsigned 32-bit value, and refuse one more; zero and leading
    // zeros are refused for the scene, while altitude accepts 0 but not 0123.
    for (const auto& c : cases)
    {
        MetaDataEditDialog dialog(kShotNumber, nullptr);
        Edit(dialog, c.field)->setText(c.text);
        QString message;
        const bool valid = dialog.Validation(message);
        EXPECT_EQ(valid, c.failed == nullptr) << c.field << " " << c.text.toStdString();
        if (c.failed != nullptr)
        {
            // The whole message is compared, so a second field failing along with the intended one
            // would show up here.
            EXPECT_EQ(message, kInvalid + QString(c.failed)) << c.text.toStdString();
        }
        if (c.shown != nullptr)
        {
            // Read only after Validation(), which writes the converted text back into the field.
            // Input that cannot be split, such as "1,2,3", stays as typed.
            EXPECT_EQ(Edit(dialog, "ledLatitude")->text(), c.shown);
        }
    }
}

TEST_F(MetaDataEditDialogTest, MessageNamesEveryFailedFieldFourToALine)
{
    // With all fields empty the result is a message of its own, without the usual heading and
    // field names.
    MetaDataEditDialog dialog(kShotNumber, nullptr);
    QString message;
    EXPECT_FALSE(dialog.Validation(message));
    EXPECT_EQ(message, "Enter your metadata settings.");

    Edit(dialog, "ledUserClipName")->setText(QString(101, 'u'));
    Edit(dialog, "ledCreator")->setText(QString(31, 'c'));
    // Two parts that are both malformed give two names, Latitude and Longitude. With the clip name
    // and the creator that makes four, so Altitude starts the second line.
    Edit(dialog, "ledLatitude")->setText("x,y");
    Edit(dialog, "ledAltitude")->setText("high");
    EXPECT_FALSE(dialog.Validation(message));
    EXPECT_EQ(message, kInvalid + QString("User clip name, Creator, Latitude, Longitude\nAltitude"));
    // An empty altitude passes, which leaves four names. The line break stays at the end, so it is
    // written after the fourth name and not before a fifth. The message variable is reused: each
    // call replaces its content.
    Edit(dialog, "ledAltitude")->clear();
    EXPECT_FALSE(dialog.Validation(message));
    EXPECT_EQ(message, kInvalid + QString("User clip name, Creator, Latitude, Longitude\n"));
}

// Decimal degrees become the hemisphere form with exactly five decimals, the
// form the checks require: fewer decimals are padded with zeros, more are cut.
TEST_F(MetaDataEditDialogTest, ConvertDegrees)
{
    // 35.1234567 gives N35.12345, where rounding would give N35.12346. Text that does not have the
    // expected shape comes back unchanged: no decimals (35 and 35.), too many digits before the
    // point (1234.5), an empty string, or a value already converted.
    const struct
    {
        const char* value;
        // Chooses the letters: N or S when true, E or W when false. The sign then picks one of the
        // two and is dropped, so -70.12345 as a longitude becomes W70.12345.
        bool latitude;
        const char* converted;
    } cases[] = {
        {"+35.1", true, "N35.10000"},         {"-33.9", true, "S33.90000"},
        {"41.3801", true, "N41.38010"},       {"2.1753", false, "E2.17530"},
        {"-70.12345", false, "W70.12345"},    {"35.12345", true, "N35.12345"},
        {"35.1234567", true, "N35.12345"},    {"-139.7654321", false, "W139.76543"},
        {"N35.12345", true, "N35.12345"},     {"1234.5", true, "1234.5"},
        {"35", true, "35"},                   {"35.", true, "35."},
        {"", false, ""},
    };
    for (const auto& c : cases)
    {
        // The conversion works in place, so it gets a copy and the original is still there for the
        // failure message.
        std::string value = c.value;
        MetaDataEditDialog::ConvertDegrees(value, c.latitude);
        EXPECT_EQ(value, c.converted) << c.value;
    }
}

// The service stores coordinates with fewer than five decimals: a shot's own
// values pass the checks, so an edit of its clip name alone is written.
TEST_F(MetaDataEditDialogTest, ShotsOwnCoordinatesPass)
{
    const struct
    {
        const char* latitude;
        const char* longitude;
        const char* written; // latitude and longitude as they are written
    } cases[] = {
        {"41.3801", "2.1753", "N41.38010,E2.17530"},       // four decimals, as in the service's data
        {"-33.9", "-70.1", "S33.90000,W70.10000"},          // one
        {"35.12345", "139.76543", "N35.12345,E139.76543"},  // five
        {"35.1234567", "-0.1275", "N35.12345,W0.12750"},    // seven and four
    };
    // Answers the question that OK asks. Without a Yes no row would reach the write.
    m_boxes.m_userAnswer = QMessageBox::Yes;
    for (const auto& c : cases)
    {
        Controller().m_metadata.Latitude = c.latitude;
        Controller().m_metadata.Longitude = c.longitude;
        // The controller and the recorder carry over from row to row, and the counts of one below
        // hold for this row only if both start empty.
        Controller().m_metadataWrites.clear();
        m_boxes.m_boxes.clear();
        MetaDataEditDialog dialog(kShotNumber, nullptr);
        // The only edit. The coordinates go through the dialog's own load, check and conversion,
        // so "-0.1275" is loaded as it is and written as W0.12750.
        Edit(dialog, "ledUserClipName")->setText("Renamed");
        dialog.findChild<QPushButton*>("btnOK")->click();
        ASSERT_EQ(m_boxes.m_boxes.size(), 1u) << c.latitude;
        // A failed check would also put up exactly one box, so the text is needed to tell that
        // this one is the question.
        EXPECT_EQ(m_boxes.m_boxes[0].text, "Update the metadata.\nIs it OK?") << c.latitude;
        ASSERT_EQ(Controller().m_metadataWrites.size(), 1u) << c.latitude;
        const auto& written = Controller().m_metadataWrites[0].second;
        EXPECT_EQ(written.UserClipName, "Renamed");
        EXPECT_EQ(written.Latitude + "," + written.Longitude, c.written);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.latitude;
    }
}

TEST_F(MetaDataEditDialogTest, LoadShowsTheStoredValues)
{
    // A reference to the controller's own data: changes made further down are seen by the second
    // dialog, while the first keeps what it loaded.
    Trellick::ShotMetadata& stored = Controller().m_metadata;
    stored.UserClipName = "Clip";
    stored.Target = "Harbour";
    // The longitude is still empty here, so the shared field shows the latitude alone, without a
    // comma.
    stored.Latitude = "N35.00000";
    // Stored without a sign and shown as +150. A negative value, as in the second dialog, keeps
    // the sign it has.
    stored.Altitude = "150";
    stored.SceneNum = 12;
    MetaDataEditDialog dialog(kShotNumber, nullptr);
    EXPECT_EQ(Edit(dialog, "ledUserClipName")->text(), "Clip");
    EXPECT_EQ(Edit(dialog, "ledObject")->text(), "Harbour");
    EXPECT_EQ(Edit(dialog, "ledLatitude")->text(), "N35.00000");
    EXPECT_EQ(Edit(dialog, "ledAltitude")->text(), "+150");
    EXPECT_EQ(Edit(dialog, "ledSceneNo")->text(), "12");
    // No take number was stored, and the field stays empty instead of showing a zero.
    EXPECT_EQ(Edit(dialog, "ledTakeNo")->text(), "");
    EXPECT_EQ(dialog.windowTitle(), "Edit metadata");
    EXPECT_TRUE(m_boxes.m_boxes.empty());

    stored.Longitude = "E139.00000";
    stored.Altitude = "-20";
    MetaDataEditDialog both(kShotNumber, nullptr);
    EXPECT_EQ(Edit(both, "ledLatitude")->text(), "N35.00000,E139.00000");
    EXPECT_EQ(Edit(both, "ledAltitude")->text(), "-20");
}

TEST_F(MetaDataEditDialogTest, ReadFailureLeavesOnlyCancel)
{
    // Has to be set before the dialog is constructed, because that is when the metadata is read.
    Controller().m_metadataReadResult = E_FAIL;
    MetaDataEditDialog dialog(kShotNumber, nullptr);
    // open() returns at once, unlike exec(), so the test can go on and run the event loop itself.
    dialog.open();
    // The box comes once the dialog runs.
    ASSERT_TRUE(ProcessEventsUntil([this]() { return !m_boxes.m_boxes.empty(); }));
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Failed to get shot metadata.");
    // With OK disabled, the form cannot be written over values that could not be read.
    EXPECT_FALSE(dialog.findChild<QPushButton*>("btnOK")->isEnabled());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("btnCancel")->isEnabled());
}

// OK checks, asks, writes the converted values and closes; a refused write
// keeps the dialog open with the input.
TEST_F(MetaDataEditDialogTest, OkAsksThenWritesTheConvertedValues)
{
    MetaDataEditDialog dialog(kShotNumber, nullptr);
    Edit(dialog, "ledCreator")->setText("Kei");
    Edit(dialog, "ledLatitude")->setText("35.1234567,139.7654321");
    Edit(dialog, "ledAltitude")->setText("123");
    Edit(dialog, "ledTakeNo")->setText("4294967295");
    QPushButton* pOk = dialog.findChild<QPushButton*>("btnOK");

    // First pass: the answer No ends the step after the question, with nothing written.
    m_boxes.m_userAnswer = QMessageBox::No;
    pOk->click();
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Update the metadata.\nIs it OK?");
    EXPECT_EQ(m_boxes.m_boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(Controller().m_metadataWrites.empty());

    m_boxes.m_userAnswer = QMessageBox::Yes;
    Controller().m_metadataWriteResult = E_FAIL;
    pOk->click();
    // The second press adds two boxes, the question and then the failure, which brings the total
    // to three and puts the failure at index 2.
    ASSERT_EQ(m_boxes.m_boxes.size(), 3u);
    EXPECT_EQ(m_boxes.m_boxes[2].text, "Failed to set shot metadata.");
    // Rejected is also the result of a dialog that has not finished, so this tells that the
    // refused write did not accept it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    Controller().m_metadataWriteResult = S_OK;
    // Emptied so that the count below covers the last press only, whatever the refused attempt
    // left in the list.
    Controller().m_metadataWrites.clear();
    pOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(Controller().m_metadataWrites.size(), 1u);
    const auto& write = Controller().m_metadataWrites[0];
    EXPECT_EQ(write.first, kShotNumber);
    EXPECT_EQ(write.second.Creator, "Kei");
    EXPECT_EQ(write.second.Latitude, "N35.12345");
    EXPECT_EQ(write.second.Longitude, "E139.76543");
    EXPECT_EQ(write.second.Altitude, "+123");
    // The largest unsigned 32-bit value arrives whole, so it did not pass through a signed number.
    // The scene number was left empty and is written as 0.
    EXPECT_EQ(write.second.TakeNum, 4294967295u);
    EXPECT_EQ(write.second.SceneNum, 0u);
}

// Return in a field takes the OK step, as in any dialog (OK is the default
// button); Escape cancels and writes nothing.
TEST_F(MetaDataEditDialogTest, ReturnTakesTheOkStepAndEscapeCancels)
{
    const struct
    {
        Qt::Key key;
        QDialog::DialogCode result;
        // Return and Enter each bring the question and then one write; Escape brings neither.
        size_t boxes, writes;
    } cases[] = {
        {Qt::Key_Return, QDialog::Accepted, 1, 1},
        {Qt::Key_Enter, QDialog::Accepted, 1, 1},
        {Qt::Key_Escape, QDialog::Rejected, 0, 0},
    };
    m_boxes.m_userAnswer = QMessageBox::Yes;
    for (const auto& c : cases)
    {
        m_boxes.m_boxes.clear();
        Controller().m_metadataWrites.clear();
        MetaDataEditDialog dialog(kShotNumber, nullptr);
        // The dialog must be on show for the field to take the focus, and for the visibility check
        // at the end to mean anything.
        dialog.show();
        QLineEdit* pCreator = Edit(dialog, "ledCreator");
        pCreator->setText("Kei");
        pCreator->setFocus();
        // The key goes to the field, not to the dialog, so it takes effect only if it is passed on
        // from there.
        QTest::keyClick(pCreator, c.key);
        EXPECT_EQ(m_boxes.m_boxes.size(), c.boxes) << c.key;
        EXPECT_EQ(Controller().m_metadataWrites.size(), c.writes) << c.key;
        EXPECT_EQ(dialog.result(), c.result) << c.key;
        // Needed besides the result: Rejected is the value before closing too, so only the
        // visibility shows that Escape closed the dialog.
        EXPECT_FALSE(dialog.isVisible()) << c.key;
    }
}

} // namespace
