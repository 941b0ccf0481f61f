#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "MainWindowFixture.h"
#include "Trellick/Model/ModelResult.h"
#include "View/Dialogs/MessageBoxRunner.h"
#include "appfw/net/NetworkErrors.h"

namespace {

using MainWindowTest = MainWindowFixture;

// The message of each code the services report, while no download runs. A
// combine or transcode whose output destination failed names the download
// folder.
TEST_F(MainWindowTest, ErrorCodesShowTheirMessages)
{
    m_configuration.Override("Local.Download.Threshold.MemoryLowerLimit", "int", "1024");
    m_configuration.Override("Local.Download.DirectoryPath", "string", "/media/Proxy Clips");
    const struct
    {
        uint32_t code;
        const char* text;
        const char* title;
        QMessageBox::Icon icon;
        bool withCheck;
    } cases[] = {
        {0xA0050003, "The download was paused due to a network error.\nPlease check your network or network settings.",
         "Error", QMessageBox::Critical, false},
        {0xA0050016, "Failed to login.\nCheck the URL, user ID and password.", "Error", QMessageBox::Critical, false},
        {0xA0040001, "The download was paused due to a database error.", "Error", QMessageBox::Critical, false},
        {0xA101010A, "Destination folder not found.\nPlease check your application settings.", "Error",
         QMessageBox::Critical, false},
        {0xA101000A, "Please check the existence of the destination folder and access rights.", "Error",
         QMessageBox::Critical, false},
        {0xA101010B, "The download was paused due to insufficient space on the save destination drive.", "Error",
         QMessageBox::Critical, true},
        {0xA101010C, "The Conversion was failed due to insufficient space on the save destination drive.", "Error",
         QMessageBox::Critical, true},
        {0xA101010D, "The Combine was failed due to insufficient space on the save destination drive.", "Error",
         QMessageBox::Critical, true},
        {0xA101010E, "The original file is broken.", "Error", QMessageBox::Critical, false},
        {0xA101010F, "The output path contains invalid characters.", "Error", QMessageBox::Critical, false},
        {0xA1010110, "There is a problem with the output destination.\nDownload Folder : /media/Proxy Clips", "Error",
         QMessageBox::Critical, false},
        {0xA1010111, "Original file does not exist or cannot be opened.", "Error", QMessageBox::Critical, false},
        {0xA1010112, "No permission for file.", "Error", QMessageBox::Critical, false},
        {0xA1010113, "An unexpected error has occurred.", "Error", QMessageBox::Critical, false},
        {0xA1010121,
         "A clip of the shot was not whole as the service sent it, three times in a row. The shot is held: request it "
         "again to download it.",
         "Error", QMessageBox::Critical, false},
        {0xA1010122,
         "The service sent a web page in place of the video of a clip of the shot, three times in a row. The shot is "
         "held: request it again to download it.",
         "Error", QMessageBox::Critical, false},
        {0xA1010123,
         "A clip of the shot came cut short, three times in a row. The shot is held: request it again to download it.",
         "Error", QMessageBox::Critical, false},
        {0xA1010124,
         "A clip of the shot came as bytes that are no video, three times in a row. The shot is held: request it again "
         "to download it.",
         "Error", QMessageBox::Critical, false},
        {0xA1010003,
         "Download cannot start.\nAllocate free space of the specified size or more in the physical memory.\n"
         "Regulation size:1024 MB",
         "Warning", QMessageBox::Warning, false},
        {0xA1010105, nullptr, nullptr, QMessageBox::NoIcon, false},
        {0xA1010100, nullptr, nullptr, QMessageBox::NoIcon, false},
        {0x80004005, nullptr, nullptr, QMessageBox::NoIcon, false},
        {0, nullptr, nullptr, QMessageBox::NoIcon, false},
    };
    for (const auto& c : cases)
    {
        m_boxes.m_boxes.clear();
        // Twice: without a download nothing is silenced.
        Window().SetPopupMessage(static_cast<HRESULT>(c.code));
        Window().SetPopupMessage(static_cast<HRESULT>(c.code));
        if (c.text == nullptr)
        {
            EXPECT_TRUE(m_boxes.m_boxes.empty()) << std::hex << c.code;
            continue;
        }
        ASSERT_EQ(m_boxes.m_boxes.size(), 2u) << std::hex << c.code;
        const auto& box = m_boxes.m_boxes[0];
        EXPECT_EQ(box.text, c.text) << std::hex << c.code;
        EXPECT_EQ(box.title, c.title) << std::hex << c.code;
        EXPECT_EQ(box.icon, c.icon) << std::hex << c.code;
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        EXPECT_EQ(box.defaultButton, QMessageBox::NoButton);
        EXPECT_EQ(box.hasCheckBox, c.withCheck) << std::hex << c.code;
        if (c.withCheck)
        {
            EXPECT_EQ(box.checkBoxText, "Don't show again");
        }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Controller().m_stopCalls, 0);
}

// ffmpeg that fails on clips that are whole is told as the tool's failure, in its own words.
TEST_F(MainWindowTest, AToolFailureShowsTheToolsOwnWords)
{
    m_boxes.m_boxes.clear();
    Window().SetPopupMessage(static_cast<HRESULT>(0xA1010126), "[concat @ 0x1] A001.MP4: Invalid data found");
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text,
              "ffmpeg failed; the clips are whole as the service sent them. ffmpeg says:\n"
              "[concat @ 0x1] A001.MP4: Invalid data found");
    EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::Critical);
}

// During a download the first blocking error stops it once and silences the
// next ones; once the control shows start again, errors show again.
TEST_F(MainWindowTest, FirstBlockingErrorStopsTheDownloadsAndSilencesTheNext)
{
    Controller().m_isDownloadRunning = true;
    Controller().m_stopAnswers = {MODEL_E_TIMEOUT, S_OK};
    Window().SetPopupMessage(static_cast<HRESULT>(0xA0050003));
    Window().SetPopupMessage(static_cast<HRESULT>(0xA0040001));
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_TRUE(Window().IsPopUped());
    EXPECT_EQ(Controller().m_stopCalls, 0) << "the stop runs after the message";
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_stopCalls == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Controller().m_stopCalls, 2);

    // The controller reports the stop; the next download's first error shows again.
    Controller().m_isDownloadRunning = false;
    Window().UpdateDownloadButtonState();
    EXPECT_FALSE(Window().IsPopUped());
    Controller().m_isDownloadRunning = true;
    Window().SetPopupMessage(static_cast<HRESULT>(0xA101010A));
    EXPECT_EQ(m_boxes.m_boxes.size(), 2u);
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_stopCalls == 3; }));
}

// A start that the service refuses for its certificate (the control loop's
// login, or a request of the download manager's): the box names the service's
// host, as Apply in the network settings does, instead of blaming the
// network, and the downloads stop as for any failure of the network.
TEST_F(MainWindowTest, UntrustedCertificateNamesTheHostAndStopsTheDownloads)
{
    m_configuration.Override("Network.Zephrant.URL", "string", "https://secure.example:8443/zephrant/");
    Controller().m_isDownloadRunning = true;
    Controller().m_stopAnswers = {S_OK};
    Window().SetPopupMessage(appfw::net::AFW_NETWORK_E_SSL_HANDSHAKE_FAILED);
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text,
              "Failed to login.\nThe certificate of the service secure.example is not trusted.");
    EXPECT_EQ(m_boxes.m_boxes[0].title, "Error");
    EXPECT_EQ(m_boxes.m_boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_stopCalls == 1; }));
}

// Messages that the user leaves standing: the first blocking error stops the
// downloads while its box is still up, the same cause again adds no second
// box, and a storage box's "Don't show again" counts once the user closes it.
TEST_F(MainWindowTest, MessagesLeftStandingHoldNeitherTheStopNorEachOther)
{
    m_boxes.m_leaveOpen = true;
    m_boxes.m_tickCheckBox = true;
    Controller().m_isDownloadRunning = true;
    Controller().m_stopAnswers = {S_OK};
    Window().SetPopupMessage(static_cast<HRESULT>(0xA0050003));
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Controller().m_stopCalls == 1; }));
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_TRUE(OpenBoxes()[0]->text().startsWith("The download was paused due to a network error."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a message left standing holds the window";

    Controller().m_isDownloadRunning = false;
    Window().UpdateDownloadButtonState();
    Window().SetPopupMessage(static_cast<HRESULT>(0xA0050004));
    Window().SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
    Window().SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    ASSERT_EQ(OpenBoxes().size(), 3u) << "one box for each message";
    EXPECT_EQ(m_boxes.m_boxes.size(), 3u);

    for (QMessageBox* pBox : OpenBoxes())
    {
        if (pBox->checkBox() != nullptr)
            pBox->button(QMessageBox::Ok)->click();
    }
    EXPECT_EQ(OpenBoxes().size(), 2u);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    EXPECT_EQ(OpenBoxes().size(), 2u) << "the storage message was silenced when its box closed";
    EXPECT_EQ(Controller().m_stopCalls, 1);

    // The boxes go with the window; a late error shows nothing.
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(OpenBoxes().empty());
    Window().SetPopupMessage(MODEL_E_FFMPEG_UNEXPECTED);
    EXPECT_TRUE(OpenBoxes().empty());
}

TEST_F(MainWindowTest, StorageMessagesCanBeSilencedEachOnItsOwn)
{
    m_boxes.m_tickCheckBox = true;
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS);
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u);

    m_boxes.m_tickCheckBox = false;
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS_TRANSCODE);
    Window().SetPopupMessage(MODEL_E_STORAGE_LESS);
    ASSERT_EQ(m_boxes.m_boxes.size(), 4u);
    EXPECT_TRUE(m_boxes.m_boxes[3].text.contains("Conversion"));
}

// Five boxes at once, the folder's among them (a start refused for its
// folder): each box stands on its own, and its OK, clicked through the window
// system as a user clicks it, closes it whatever the order.
TEST_F(MainWindowTest, EveryBoxClosesByItsOwnOkInAnyOrder)
{
    m_configuration.Override("Local.Download.DirectoryPath", "string", "/media/Proxy Clips");
    const char* const folderText = "Please check the existence of the destination folder and access rights.";
    const std::vector<QString> texts = {
        "The download was paused due to insufficient space on the save destination drive.",
        "There is a problem with the output destination.\nDownload Folder : /media/Proxy Clips",
        "The Combine was failed due to insufficient space on the save destination drive.",
        "The download was paused due to a network error.\nPlease check your network or network settings.",
        folderText,
    };
    // The boxes are shown as the program shows them.
    MessageBoxRunner::SetRunner(nullptr);
    const auto findBox = [](const QString& text) -> QMessageBox* {
        for (QMessageBox* pBox : OpenBoxes())
        {
            if (pBox->text() == text)
                return pBox;
        }
        return nullptr;
    };
    for (const bool lastFirst : {false, true})
    {
        Window().SetPopupMessage(MODEL_E_STORAGE_LESS);
        Window().SetPopupMessage(MODEL_E_FFMPEG_DEVICE_NOT_CONFIGURE);
        Window().SetPopupMessage(MODEL_E_STORAGE_LESS_COMBINE);
        Window().SetPopupMessage(static_cast<HRESULT>(0xA0050003));
        Controller().m_startResult = MODEL_E_INVALID_DIRECTORY;
        Window().onDownloadStartButtonActivated();

        // Queued after the start's step: runs once the folder's box is up,
        // also from inside a box that holds the thread until it is answered.
        std::vector<QString> left;
        bool clicked = false;
        QTimer::singleShot(0, &Window(), [&]() {
            std::vector<QString> order = texts;
            if (lastFirst)
                std::reverse(order.begin(), order.end());
            for (const QString& text : order)
            {
                QMessageBox* pBox = findBox(text);
                if (pBox == nullptr)
                {
                    left.push_back("not shown: " + text);
                    continue;
                }
                QAbstractButton* pOk = pBox->button(QMessageBox::Ok);
                QTest::mouseClick(pBox->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  pOk->mapTo(pBox, pOk->rect().center()));
                QCoreApplication::processEvents();
            }
            for (QMessageBox* pBox : OpenBoxes())
            {
                left.push_back(pBox->text());
                pBox->done(QMessageBox::Ok);
            }
            clicked = true;
        });
        ASSERT_TRUE(ProcessEventsUntil([&clicked]() { return clicked; }));
        EXPECT_TRUE(left.empty()) << (lastFirst ? "last to first: " : "first to last: ")
                                  << left.size() << " left, first: " << (left.empty() ? "" : left[0].toStdString());
        EXPECT_TRUE(ProcessEventsUntil([]() { return OpenBoxes().empty(); }));
    }
}

} // namespace
