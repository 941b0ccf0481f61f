#include <functional>
#include <memory>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "Trellick/Model/ModelResult.h"
#include "View/Dialogs/MetaDataEditDialog.h"
#include "View/DownloadedList/DownloadMonitorPanel.h"
#include "View/DrawerMenu.h"
#include "View/Settings/AppSettingPanel.h"
#include "View/StatusList/ShotListModel.h"
#include "View/StatusList/StatusMonitorPanel.h"

namespace {

using Trellick::ShotInfo;
using Trellick::ShotStatus;

constexpr int kShotNumber = 1201;
const char kHeldText[] = "A clip of the shot was not whole as the service sent it, three times in a row. The shot is "
                         "held: request it again to download it.";

// Answers every modal box as soon as it stands, as a user who cannot reach
// the window otherwise would: a question with Yes, any other box with OK,
// which is noted (a box that only informs must not hold the window).
class ModalBoxAnswerer
{
public:
    ModalBoxAnswerer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (pBox == nullptr || !pBox->isVisible())
                return;
            if (pBox->button(QMessageBox::Yes) != nullptr)
            {
                pBox->done(QMessageBox::Yes);
                return;
            }
            m_informingTexts.append(pBox->text());
            pBox->done(QMessageBox::Ok);
        });
        m_timer.start(10);
    }

    QStringList m_informingTexts;

private:
    QTimer m_timer;
};

class InformingBoxTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The boxes are shown as the program shows them.
        MessageBoxRunner::SetRunner(nullptr);
    }

public:
    // A click through the window system, as the user clicks: a window held
    // by a modal one takes none.
    static void Click(QWidget& widget)
    {
        QWidget* pWindow = widget.window();
        QTest::mouseClick(pWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget.mapTo(pWindow, widget.rect().center()));
        QCoreApplication::processEvents();
    }
    static QMessageBox* Standing(const QString& text)
    {
        for (QMessageBox* pBox : OpenBoxes())
        {
            if (pBox->text() == text)
                return pBox;
        }
        return nullptr;
    }
    // The box's OK closes it, and it alone of the boxes.
    static ::testing::AssertionResult ClosesByItsOk(const QString& text)
    {
        QMessageBox* pBox = Standing(text);
        if (pBox == nullptr)
            return ::testing::AssertionFailure() << "not standing: " << text.toStdString();
        const size_t others = OpenBoxes().size() - 1;
        Click(*pBox->button(QMessageBox::Ok));
        if (!ProcessEventsUntil([&text]() { return Standing(text) == nullptr; }, 5000))
            return ::testing::AssertionFailure() << "its OK left it standing: " << text.toStdString();
        if (OpenBoxes().size() != others)
            return ::testing::AssertionFailure() << "its OK closed other boxes too: " << text.toStdString();
        return ::testing::AssertionSuccess();
    }
    // The window takes a click: its menu button opens the drawer.
    ::testing::AssertionResult DrawerOpensByClick()
    {
        Click(*Find<QPushButton>("menuButton"));
        DrawerMenu* pDrawer = Window().findChild<DrawerMenu*>();
        if (pDrawer == nullptr)
            return ::testing::AssertionFailure() << "the menu button's click opened no drawer";
        pDrawer->close();
        if (!ProcessEventsUntil([this]() { return Window().findChild<DrawerMenu*>() == nullptr; }))
            return ::testing::AssertionFailure() << "the drawer did not go";
        return ::testing::AssertionSuccess();
    }
    static void CrossDates(QWidget& panel)
    {
        panel.findChild<QCheckBox*>("chkFrom")->setChecked(true);
        panel.findChild<QCheckBox*>("chkTo")->setChecked(true);
        panel.findChild<QDateEdit*>("calFrom")->setDate(QDate(2024, 2, 2));
        panel.findChild<QDateEdit*>("calTo")->setDate(QDate(2024, 2, 1));
    }
    void ShowOneShot(StatusMonitorPanel& panel)
    {
        ShotInfo shot{};
        shot.ShotID = kShotNumber;
        shot.ShotNumber = kShotNumber;
        shot.Status = ShotStatus::Error;
        shot.Progress = -1.0f;
        panel.AddShot(std::vector<ShotInfo>{shot});
        auto* pTable = panel.findChild<QTableView*>("tblShot");
        auto* pModel = qobject_cast<ShotListModel*>(pTable->model());
        int row = -1;
        ASSERT_TRUE(ProcessEventsUntil([pModel, &row]() {
            for (row = 0; row < pModel->rowCount(); ++row)
            {
                if (pModel->GetShot(row).ShotNumber == kShotNumber)
                    return true;
            }
            return false;
        }));
        pTable->selectRow(row);
    }

    ModalBoxAnswerer m_answerer;
};

// Each box of the panels that only informs stands without holding anything:
// it is not modal, the window takes clicks while it stands, an earlier box of
// the window still closes by its OK, and its own OK closes it, whichever of
// the two the user answers first.
TEST_F(InformingBoxTest, PanelBoxesHoldNothing)
{
    const struct
    {
        const char* name;
        PanelType panel;
        std::function<void(InformingBoxTest&)> open;
        const char* text;
    } cases[] = {
        {"Delete of the downloaded list during downloads", PanelType::DownloadedList,
         [](InformingBoxTest& t) {
             t.Controller().m_isDownloadRunning = true;
             t.FindPanel<DownloadMonitorPanel>()->findChild<QPushButton*>("btDelete")->click();
         },
         "It cannot be deleted because the download is in progress.\nPlease stop the download and try again."},
        {"Update of the downloaded list with crossed dates", PanelType::DownloadedList,
         [](InformingBoxTest& t) {
             auto* pPanel = t.FindPanel<DownloadMonitorPanel>();
             CrossDates(*pPanel);
             pPanel->findChild<QPushButton*>("btUpdate")->click();
         },
         "The start date is set later than the end date."},
        {"Update of the status list with crossed dates", PanelType::StatusMonitor,
         [](InformingBoxTest& t) {
             auto* pPanel = t.FindPanel<StatusMonitorPanel>();
             CrossDates(*pPanel);
             pPanel->findChild<QPushButton*>("btUpdate")->click();
         },
         "The start date is set later than the end date."},
        {"Download of a shot refused for the folder", PanelType::StatusMonitor,
         [](InformingBoxTest& t) {
             auto* pPanel = t.FindPanel<StatusMonitorPanel>();
             t.ShowOneShot(*pPanel);
             t.Controller().m_downloadResults[kShotNumber] = MODEL_E_INVALID_DIRECTORY;
             // Status Mode leaves the row buttons off.
             if (auto* pMode = pPanel->findChild<QCheckBox*>("chkStatusMode"); pMode->isChecked())
                 pMode->click();
             pPanel->findChild<QPushButton*>("btDL")->click();
         },
         "Please check the existence of the destination folder and access rights."},
        {"Folder of a shot not downloaded", PanelType::StatusMonitor,
         [](InformingBoxTest& t) {
             auto* pPanel = t.FindPanel<StatusMonitorPanel>();
             t.ShowOneShot(*pPanel);
             pPanel->findChild<QMenu*>()->actions()[0]->trigger();
         },
         "Folders that have not started downloading cannot be opened."},
        {"Apply of the application settings during downloads", PanelType::ApplicationSetting,
         [](InformingBoxTest& t) {
             t.Controller().m_isDownloadRunning = true;
             t.FindPanel<AppSettingPanel>()->findChild<QPushButton*>("applyButton")->click();
         },
         "Cannot be set because the download is in progress.\nPlease stop the download and then set it again."},
    };
    for (const auto& c : cases)
    {
        for (const bool ownFirst : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (ownFirst ? ", its OK first" : ", the earlier box's OK first"));
            Window().SetPopupMessage(MODEL_E_SHOT_HELD_NOT_WHOLE);
            Window().SelectPanel(c.panel);
            c.open(*this);
            QCoreApplication::processEvents();
            Controller().m_isDownloadRunning = false;
            EXPECT_TRUE(m_answerer.m_informingTexts.empty())
                << "modal: " << m_answerer.m_informingTexts.join(" | ").toStdString();
            m_answerer.m_informingTexts.clear();
            QMessageBox* pBox = Standing(c.text);
            ASSERT_NE(pBox, nullptr);
            EXPECT_FALSE(pBox->isModal());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_TRUE(DrawerOpensByClick());
            // A second time while it stands: the same box, raised, not a second one.
            c.open(*this);
            QCoreApplication::processEvents();
            Controller().m_isDownloadRunning = false;
            EXPECT_EQ(OpenBoxes().size(), 2u);

            const QString first = ownFirst ? c.text : kHeldText;
            const QString second = ownFirst ? kHeldText : c.text;
            EXPECT_TRUE(ClosesByItsOk(first));
            EXPECT_TRUE(ClosesByItsOk(second));
            for (QMessageBox* pLeft : OpenBoxes())
                pLeft->done(QMessageBox::Ok);
        }
    }
}

// The metadata dialog holds the window below it while it stands; the boxes
// it shows that only inform are answerable over it, and one the user leaves
// standing outlives the dialog: it stands over the window, which the dialog
// no longer holds, until its own OK.
TEST_F(InformingBoxTest, MetadataDialogBoxesAreAnswerableAndOutliveIt)
{
    const struct
    {
        const char* name;
        std::function<void(FakeAppController&)> prepare;
        const char* creator; // typed before OK; null: OK is not clicked
        const char* text;
    } cases[] = {
        {"its read failed", [](FakeAppController& c) { c.m_metadataReadResult = E_FAIL; }, nullptr,
         "Failed to get shot metadata."},
        {"its input is refused", [](FakeAppController&) {}, "a name far longer than thirty bytes",
         "There is a place where an invalid value is entered.\n\nCreator"},
        {"its write failed", [](FakeAppController& c) { c.m_metadataWriteResult = E_FAIL; }, "Kei",
         "Failed to set shot metadata."},
    };
    auto* pPanel = FindPanel<StatusMonitorPanel>();
    for (const auto& c : cases)
    {
        for (const bool boxFirst : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (boxFirst ? ", its OK first" : ", the dialog's Cancel first"));
            Controller().m_metadataReadResult = S_OK;
            Controller().m_metadataWriteResult = S_OK;
            c.prepare(Controller());
            // As the panel runs it: window-modal over the window.
            auto pDialog = std::make_unique<MetaDataEditDialog>(kShotNumber, pPanel);
            pDialog->open();
            ASSERT_TRUE(ProcessEventsUntil([&pDialog]() { return pDialog->windowHandle() != nullptr; }));
            if (c.creator != nullptr)
            {
                pDialog->findChild<QLineEdit*>("ledCreator")->setText(c.creator);
                Click(*pDialog->findChild<QPushButton*>("btnOK"));
            }
            EXPECT_TRUE(ProcessEventsUntil([&c]() { return Standing(c.text) != nullptr; }, 5000));
            EXPECT_TRUE(m_answerer.m_informingTexts.empty())
                << "modal: " << m_answerer.m_informingTexts.join(" | ").toStdString();
            m_answerer.m_informingTexts.clear();
            QPointer<QMessageBox> pBox = Standing(c.text);
            ASSERT_NE(pBox, nullptr);
            EXPECT_FALSE(pBox->isModal());
            EXPECT_TRUE(pDialog->isVisible());

            if (boxFirst)
            {
                EXPECT_TRUE(ClosesByItsOk(c.text));
            }
            Click(*pDialog->findChild<QPushButton*>("btnCancel"));
            EXPECT_FALSE(pDialog->isVisible());
            pDialog.reset();
            QCoreApplication::processEvents();
            EXPECT_TRUE(DrawerOpensByClick());
            if (!boxFirst)
            {
                EXPECT_FALSE(pBox.isNull()) << "gone with the dialog";
                EXPECT_TRUE(ClosesByItsOk(c.text));
            }
            EXPECT_TRUE(OpenBoxes().empty());
            for (QMessageBox* pLeft : OpenBoxes())
                pLeft->done(QMessageBox::Ok);
        }
    }
}

} // namespace
