#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolTip>
#include <QWheelEvent>

#include "MainWindowFixture.h"
#include "ProgramFont.h"
#include "View/DrawerMenu.h"
#include "View/Widgets/ElidedLabel.h"

namespace {

// The tool tip that the widget shows where the pointer rests on it.
QString ToolTipOf(QWidget& widget)
{
    QToolTip::hideText();
    EXPECT_TRUE(ProcessEventsUntil([]() { return !QToolTip::isVisible(); }));
    const QPoint centre = widget.rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget.mapToGlobal(centre));
    QCoreApplication::sendEvent(&widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The settings under the widget that a wheel could change, by name, with
// their values as text.
std::map<QString, QString> SettingValues(QWidget& root)
{
    std::map<QString, QString> values;
    for (QWidget* pWidget : root.findChildren<QWidget*>())
    {
        if (auto* pCombo = qobject_cast<QComboBox*>(pWidget))
            values[pCombo->objectName()] = QString::number(pCombo->currentIndex()) + " " + pCombo->currentText();
        else if (auto* pSpin = qobject_cast<QAbstractSpinBox*>(pWidget))
            values[pSpin->objectName()] = pSpin->text();
        else if (auto* pSlider = qobject_cast<QAbstractSlider*>(pWidget); pSlider && !qobject_cast<QScrollBar*>(pSlider))
            values[pSlider->objectName()] = QString::number(pSlider->value());
    }
    return values;
}

// One notch of the wheel, downwards, over the widget; whether the widget took it.
bool WheelDownOn(QWidget& widget)
{
    const QPoint centre = widget.rect().center();
    QWheelEvent event(centre, widget.mapToGlobal(centre), QPoint(0, -15), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setAccepted(false);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

// The tool tip on the screen, drawn; a null image when none is shown.
QImage ShownToolTip()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
    {
        if (pWidget->inherits("QTipLabel") && pWidget->isVisible())
            return pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    return QImage();
}

double Luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

// The contrast of a text on its background in a picture of the text within a
// frame: the frame's few pixels left out, the most common colour is the
// background and the text's colour the one that differs most from it.
double TextContrast(const QImage& image)
{
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 0.0;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double contrast = 1.0;
    for (const auto& count : counts)
    {
        const double a = Luminance(count.first);
        const double b = Luminance(background);
        contrast = std::max(contrast, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    return contrast;
}

// Both start/stop documents load and offer the hold-to-activate button.
TEST(StartStopDocumentTest, BothDocumentsLoadWithTheirButton)
{
    for (const char* document : {"qrc:/View/DownloadStartButton.qml", "qrc:/View/DownloadStopButton.qml"})
    {
        QQuickWidget widget;
        widget.setResizeMode(QQuickWidget::SizeRootObjectToView);
        widget.setSource(QUrl(document));
        ASSERT_EQ(widget.status(), QQuickWidget::Ready) << document;
        QObject* pButton = widget.rootObject()->findChild<QObject*>("delayButton");
        ASSERT_NE(pButton, nullptr) << document;
        EXPECT_EQ(pButton->property("delay").toInt(), 2000);
        EXPECT_EQ(widget.rootObject()->width(), 50);
    }
}

// Every text of the window, its drawer menu included, has its size in
// pixels: the size its layout was made for, at any logical dpi.
TEST(MainWindowFontTest, EveryFontIsInPixels)
{
    const ProgramFont font;
    TestConfiguration configuration;
    TestViewContext context;
    ViewController viewController;
    ASSERT_TRUE(viewController.Initialize());
    MainWindow& window = *viewController.GetMainWindow();
    window.findChild<QPushButton*>("menuButton")->click();
    ASSERT_NE(window.findChild<DrawerMenu*>(), nullptr);
    QStringList inPoints;
    for (const QWidget* pWidget : window.findChildren<QWidget*>())
    {
        if (pWidget->font().pixelSize() <= 0)
            inPoints << pWidget->objectName() + ": " + QString::number(pWidget->font().pointSizeF()) + " pt";
    }
    EXPECT_TRUE(inPoints.isEmpty()) << inPoints.join('\n').toStdString();
}

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, ControlFollowsTheDownloadState)
{
    EXPECT_EQ(ButtonWidget()->status(), QQuickWidget::Ready);
    EXPECT_FALSE(ShowsStopButton());
    EXPECT_NE(DelayButton(), nullptr);

    Controller().m_isDownloadRunning = true;
    Window().UpdateDownloadButtonState();
    EXPECT_EQ(ButtonWidget()->status(), QQuickWidget::Ready);
    EXPECT_TRUE(ShowsStopButton());
    EXPECT_NE(DelayButton(), nullptr);
}

TEST_F(MainWindowTest, TitleVersionAndSupportPageComeFromTheApplication)
{
    EXPECT_EQ(Window().windowTitle(), "Trellick Lite Ver.1.0.8");
    EXPECT_EQ(Find<QLabel>("appTitleLabel")->text(), "Trellick Lite");
    EXPECT_EQ(Find<QLabel>("appVersionLabel")->text(), "Ver.1.0.8");
    EXPECT_FALSE(Find<QLabel>("appIconLabel")->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(Find<QLabel>("supportSiteUrlLabel_en")->text(), "URL(ENG):");
    EXPECT_EQ(Find<QLabel>("supportSiteUrlLabel_jp")->text(), "URL(JPN):");
    const QString english = "https://support.corvane.example/trellick-lite/en/";
    EXPECT_EQ(Find<QLabel>("supportSiteUrlLinkLabel_en")->text(),
              "<a href=\"" + english + "\"><font color=#45A7D7>" + english + "</font></a>");
    EXPECT_TRUE(Find<QLabel>("supportSiteUrlLinkLabel_jp")->text().contains("/trellick-lite/ja/"));
}

// The drawer's entries switch the panel stack and the title; a second press
// of the menu button while the drawer is open opens no second drawer.
TEST_F(MainWindowTest, DrawerMenuSelectsEachPanelAndNamesIt)
{
    const struct
    {
        const char* button;
        PanelType type;
        const char* title;
    } entries[] = {
        {"downloadedListButton", PanelType::DownloadedList, "Downloaded list"},
        {"appSettingButton", PanelType::ApplicationSetting, "Application Setting"},
        {"networkSettingButton", PanelType::NetworkSetting, "Network Setting"},
        {"supportInfoButton", PanelType::SupportInfo, "Support Info"},
        {"logButton", PanelType::Log, "Log"},
        {"statusMonitorButton", PanelType::StatusMonitor, "Status Monitor"},
    };
    EXPECT_EQ(Find<QLabel>("panelTitleLabel")->text(), "Status Monitor");
    ASSERT_EQ(Window().GetPanels().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Window().GetPanels()[i]->GetPanelType(), static_cast<PanelType>(i + 1));

    for (const auto& entry : entries)
    {
        Find<QPushButton>("menuButton")->click();
        Find<QPushButton>("menuButton")->click();
        ASSERT_EQ(Window().findChildren<DrawerMenu*>().size(), 1) << entry.button;
        Window().findChild<DrawerMenu*>()->findChild<QPushButton*>(entry.button)->click();
        ASSERT_NE(Window().GetCurrentPanel(), nullptr);
        EXPECT_EQ(Window().GetCurrentPanel()->GetPanelType(), entry.type);
        EXPECT_TRUE(Find<QStackedWidget>("stackedWidget")->currentWidget()->isAncestorOf(Window().GetCurrentPanel()));
        EXPECT_TRUE(Window().GetCurrentPanel()->isVisible());
        EXPECT_EQ(Find<QLabel>("panelTitleLabel")->text(), entry.title);
        // The drawer goes once it has slid out.
        EXPECT_TRUE(ProcessEventsUntil([this]() { return Window().findChild<DrawerMenu*>() == nullptr; }));
    }
}

TEST_F(MainWindowTest, MinimizeShrinksTheWindowToItsHeaderAndBack)
{
    const int width = Window().width();
    const int height = Window().height();
    QWidget* const body[] = {Find("panelTitleLabel"), Find("stackedWidget"), Find("separateLine"),
                             Find("menuButton")};

    Find<QCheckBox>("minimizeCheckBox")->click();
    EXPECT_TRUE(ProcessEventsUntil([this]() { return Window().height() == 77; })) << Window().height();
    EXPECT_EQ(Window().width(), width);
    EXPECT_EQ(Window().maximumHeight(), 77);
    for (QWidget* pWidget : body)
        EXPECT_TRUE(pWidget->isHidden()) << pWidget->objectName().toStdString();

    Find<QCheckBox>("minimizeCheckBox")->click();
    EXPECT_TRUE(ProcessEventsUntil([this, height]() { return Window().height() == height; })) << Window().height();
    EXPECT_EQ(Window().width(), width);
    for (QWidget* pWidget : body)
        EXPECT_FALSE(pWidget->isHidden()) << pWidget->objectName().toStdString();
}

TEST_F(MainWindowTest, TopMostKeepsTheWindowAboveOthers)
{
    Find<QCheckBox>("topMostCheckBox")->click();
    EXPECT_TRUE(Window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    Find<QCheckBox>("topMostCheckBox")->click();
    EXPECT_FALSE(Window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(MainWindowTest, HeaderShowsTheAccountFolderAndAutomaticDownload)
{
    EXPECT_EQ(Find<QLabel>("userIdValueLabel")->text(), "---");
    EXPECT_EQ(Find<QLabel>("serverUrlValueLabel")->text(), "---");
    EXPECT_EQ(Find<QLabel>("downloadFolderValueLabel")->text(), "---");
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeLabel")->text(), "Auto Download : OFF");
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "");

    m_configuration.Override("Network.Zephrant.URL", "string", "http://127.0.0.1:8080/");
    m_configuration.Override("Network.Zephrant.UserID", "string", "crew@corvane");
    m_configuration.Override("Local.AutoDownload.IsEnabled", "bool", "true");
    m_configuration.Override("Local.AutoDownload.IsEndDateEnabled", "bool", "true");
    m_configuration.Override("Local.AutoDownload.EndDate", "string", "2022/05/03");
    m_configuration.Override("Local.AutoDownload.StartDate", "string", "2022/05/01");
    Window().UpdateData(false);
    EXPECT_EQ(Find<QLabel>("userIdValueLabel")->text(), "crew@corvane");
    EXPECT_EQ(Find<QLabel>("serverUrlValueLabel")->text(), "http://127.0.0.1:8080/");
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeLabel")->text(), "Auto Download : ON");
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "Period : from ----/--/-- to 2022/05/03");

    m_configuration.Override("Local.AutoDownload.IsStartDateEnabled", "bool", "true");
    Window().UpdateData(false);
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "Period : from 2022/05/01 to 2022/05/03");
    m_configuration.Override("Local.AutoDownload.StartDate", "string", "2022-05-01");
    Window().UpdateData(true);
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "Period : from 2022/05/01 to 2022/05/03");
    Window().UpdateData(false);
    EXPECT_EQ(Find<QLabel>("autoDownloadRangeValueLabel")->text(), "Period : from ----/--/-- to 2022/05/03");
}

// Free texts of the header (account, URL, download folder, period) as long
// as a user may set them: the window keeps its size and its minimum size;
// each text is shortened in the middle and whole in its tool tip.
TEST_F(MainWindowTest, LongHeaderTextsNeitherWidenTheWindowNorHoldItWide)
{
    const QSize size = Window().size();
    const int minimumWidth = Window().minimumSizeHint().width();
    const QString folder = "/media/crew/" + QString("camera-a-day-two-footage/").repeated(6) + "end";
    const QString url = "https://zephrant.example/" + QString("tenant/").repeated(12);
    const QString account = QString("crew.one.camera.a.").repeated(5) + "@corvane.example";
    m_configuration.Override("Local.Download.DirectoryPath", "string", folder.toStdString());
    m_configuration.Override("Network.Zephrant.URL", "string", url.toStdString());
    m_configuration.Override("Network.Zephrant.UserID", "string", account.toStdString());
    Window().UpdateData(false);
    QCoreApplication::processEvents();

    EXPECT_EQ(Window().size(), size);
    EXPECT_EQ(Window().minimumSizeHint().width(), minimumWidth);
    for (const auto& label : {std::make_pair("downloadFolderValueLabel", folder),
                              std::make_pair("serverUrlValueLabel", url), std::make_pair("userIdValueLabel", account)})
    {
        auto* pLabel = Find<ElidedLabel>(label.first);
        EXPECT_EQ(pLabel->text(), label.second);
        const QString shown = pLabel->GetShownText();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(label.second.startsWith(shown.left(shown.indexOf(QChar(0x2026))))) << shown.toStdString();
        EXPECT_TRUE(label.second.endsWith(shown.mid(shown.indexOf(QChar(0x2026)) + 1))) << shown.toStdString();
        EXPECT_EQ(ToolTipOf(*pLabel), label.second) << label.first;
        // Read as easily as the window's own texts.
        const QImage tip = ShownToolTip();
        ASSERT_FALSE(tip.isNull()) << label.first;
        EXPECT_GE(TextContrast(tip), 4.5) << label.first;
    }

    // A short folder again: shown whole, without a tool tip.
    m_configuration.Override("Local.Download.DirectoryPath", "string", "/media");
    Window().UpdateData(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window().size(), size);
    auto* pFolder = Find<ElidedLabel>("downloadFolderValueLabel");
    EXPECT_EQ(pFolder->GetShownText(), "/media");
    EXPECT_EQ(ToolTipOf(*pFolder), QString());
}

// However small the window is made, no panel is squeezed below what its
// layout needs, and nothing of a panel is cut at the right of the widget that
// holds it: a panel larger than the window scrolls.
TEST_F(MainWindowTest, EveryPanelStaysWholeInTheSmallestWindow)
{
    Window().resize(Window().minimumSizeHint());
    QCoreApplication::processEvents();
    for (PanelBase* pPanel : Window().GetPanels())
    {
        Window().SelectPanel(pPanel->GetPanelType());
        QCoreApplication::processEvents();
        const QString name = pPanel->objectName();
        EXPECT_GE(pPanel->width(), pPanel->minimumSizeHint().width()) << name.toStdString();
        EXPECT_GE(pPanel->height(), pPanel->minimumSizeHint().height()) << name.toStdString();
        for (const QWidget* pWidget : pPanel->findChildren<QWidget*>())
        {
            if (!pWidget->isVisibleTo(pPanel) || pWidget->isWindow())
                continue;
            const QRect geometry = pWidget->geometry();
            const int parentWidth = pWidget->parentWidget()->width();
            EXPECT_TRUE(geometry.left() >= parentWidth || geometry.right() < parentWidth)
                << name.toStdString() << ": " << pWidget->objectName().toStdString() << " (" << geometry.left()
                << " to " << geometry.right() << ") is cut at the right of "
                << pWidget->parentWidget()->objectName().toStdString() << " (" << parentWidth << ")";
        }
    }
}

// The wheel over a panel that the window is too small for scrolls the panel,
// whatever control passes under the pointer: a control that was not clicked
// or tabbed into leaves the wheel to what holds it, and no setting changes. A
// control clicked into takes the wheel.
TEST_F(MainWindowTest, TheWheelScrollsEveryPanelPastItsSettings)
{
    Window().resize(Window().minimumSizeHint().width(), 400);
    QCoreApplication::processEvents();
    for (PanelBase* pPanel : Window().GetPanels())
    {
        Window().SelectPanel(pPanel->GetPanelType());
        QCoreApplication::processEvents();
        const std::string name = pPanel->objectName().toStdString();
        const auto before = SettingValues(*pPanel);
        for (QWidget* pWidget : pPanel->findChildren<QWidget*>())
        {
            if (before.count(pWidget->objectName()) == 0 || !pWidget->isEnabled())
                continue;
            EXPECT_EQ(pWidget->focusPolicy(), Qt::StrongFocus) << name << ": " << pWidget->objectName().toStdString();
            EXPECT_FALSE(WheelDownOn(*pWidget)) << name << ": " << pWidget->objectName().toStdString();
        }
        EXPECT_EQ(SettingValues(*pPanel), before) << name;

        auto* pArea = qobject_cast<QScrollArea*>(pPanel->parentWidget()->parentWidget());
        ASSERT_NE(pArea, nullptr) << name;
        if (pArea->verticalScrollBar()->maximum() > 0)
        {
            pArea->verticalScrollBar()->setValue(0);
            WheelDownOn(*pArea->viewport());
            EXPECT_GT(pArea->verticalScrollBar()->value(), 0) << name << ": the wheel did not scroll the panel";
        }
    }

    Window().SelectPanel(PanelType::ApplicationSetting);
    QCoreApplication::processEvents();
    QComboBox* pCombo = nullptr;
    for (QComboBox* pFound : Window().GetCurrentPanel()->findChildren<QComboBox*>())
    {
        if (pCombo == nullptr && pFound->isEnabled() && pFound->isVisible() && pFound->count() > 1)
            pCombo = pFound;
    }
    ASSERT_NE(pCombo, nullptr);
    QApplication::setActiveWindow(&Window());
    QCoreApplication::processEvents();
    pCombo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(pCombo->hasFocus());
    pCombo->setCurrentIndex(0);
    EXPECT_TRUE(WheelDownOn(*pCombo));
    EXPECT_EQ(pCombo->currentIndex(), 1) << pCombo->objectName().toStdString();
}
// A setting control that a panel gets after the window was built (as a list
// of choices filled later does) leaves the wheel to the panel too.
TEST_F(MainWindowTest, TheWheelPassesControlsAddedLater)
{
    auto* pPanel = Window().GetPanels().front();
    const std::function<QWidget*()> makers[] = {
        [pPanel]() {
            auto* pCombo = new QComboBox(pPanel);
            pCombo->addItems({"a", "b", "c"});
            return pCombo;
        },
        [pPanel]() { return new QSpinBox(pPanel); },
        [pPanel]() { return new QDateEdit(QDate(2024, 3, 1), pPanel); },
        [pPanel]() { return new QSlider(Qt::Horizontal, pPanel); },
    };
    for (const auto& make : makers)
    {
        QWidget* pControl = make();
        pControl->setObjectName("addedLater");
        pControl->show();
        QCoreApplication::processEvents();
        const auto before = SettingValues(*pPanel);
        EXPECT_EQ(pControl->focusPolicy(), Qt::StrongFocus) << pControl->metaObject()->className();
        EXPECT_FALSE(WheelDownOn(*pControl)) << pControl->metaObject()->className();
        EXPECT_EQ(SettingValues(*pPanel), before) << pControl->metaObject()->className();
        delete pControl;
    }
}

// The tool tips of the panels' controls (the collapsed filter's summary, the
// combo boxes' whole texts) in the window's colours too.
TEST_F(MainWindowTest, EveryToolTipIsReadable)
{
    int shown = 0;
    for (PanelBase* pPanel : Window().GetPanels())
    {
        Window().SelectPanel(pPanel->GetPanelType());
        QCoreApplication::processEvents();
        for (QWidget* pWidget : pPanel->findChildren<QWidget*>())
        {
            if (pWidget->toolTip().isEmpty() || !pWidget->isVisible())
                continue;
            const std::string name = pWidget->objectName().toStdString();
            ASSERT_EQ(ToolTipOf(*pWidget), pWidget->toolTip()) << name;
            const QImage tip = ShownToolTip();
            ASSERT_FALSE(tip.isNull()) << name;
            EXPECT_GE(TextContrast(tip), 4.5) << name;
            ++shown;
        }
    }
    EXPECT_GT(shown, 2);
}

// The smallest screen the window is made for, 1366 x 768 pixels at 144 dpi,
// leaves it 910 x 512 logical pixels: every panel fits its width (only the
// height scrolls), so that nothing of a panel hides behind a second scroll bar.
TEST_F(MainWindowTest, EveryPanelFitsTheWidthOfTheSmallestScreen)
{
    Window().resize(910, 512);
    ASSERT_TRUE(ProcessEventsUntil([this]() { return Window().width() == 910; })) << Window().width();
    for (PanelBase* pPanel : Window().GetPanels())
    {
        Window().SelectPanel(pPanel->GetPanelType());
        QCoreApplication::processEvents();
        auto* pArea = qobject_cast<QScrollArea*>(pPanel->parentWidget()->parentWidget());
        ASSERT_NE(pArea, nullptr);
        EXPECT_EQ(pArea->horizontalScrollBar()->maximum(), 0)
            << pPanel->objectName().toStdString() << " needs " << pPanel->minimumSizeHint().width() << " of "
            << pArea->viewport()->width() << " pixels";
    }
}

// The support page's title, version and links are in the window's face like
// every other text; the shot lists' count is as large as its label.
TEST_F(MainWindowTest, SupportPageAndShotCountsUseTheWindowsFont)
{
    const QString family = Window().font().family();
    for (const char* name : {"appTitleLabel", "appVersionLabel", "supportSiteUrlLabel_en", "supportSiteUrlLabel_jp",
                             "supportSiteUrlLinkLabel_en", "supportSiteUrlLinkLabel_jp"})
        EXPECT_EQ(Find<QLabel>(name)->font().family(), family) << name;
    for (PanelType type : {PanelType::StatusMonitor, PanelType::DownloadedList})
    {
        Window().SelectPanel(type);
        QWidget* pPanel = Window().GetCurrentPanel();
        const QFont label = pPanel->findChild<QLabel*>("lblTotalShots")->font();
        const QFont count = pPanel->findChild<QLabel*>("lblShotCount")->font();
        EXPECT_GE(QFontInfo(count).pixelSize(), QFontInfo(label).pixelSize()) << pPanel->objectName().toStdString();
        EXPECT_EQ(count.family(), label.family()) << pPanel->objectName().toStdString();
    }
}

} // namespace
