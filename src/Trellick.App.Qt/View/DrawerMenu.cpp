/*
 * Builds the sliding menu, highlights the current entry and turns clicks into signals. GetEntries
 * ties each button to its panel, title and signal, and setup, highlighting and click handling all
 * loop over it. show() and close() both go through Slide, which moves the panel and fades the
 * backdrop together. A chosen entry emits its signal first and then starts the slide out, and
 * closed() comes when that slide has finished.
 */
#include "View/DrawerMenu.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include "View/WidgetUtil.h"
#include "View/Widgets/CustomPushButton.h"

namespace {

// Shared by both animations in Slide, so the panel and the backdrop finish together.
constexpr int kSlideMs = 250;
// About half of the full 255, so the window behind stays visible through the black.
constexpr int kBackdropAlpha = 128;
const QColor kSelectedColor(0x75, 0x19, 0x1D);
const QColor kHoverColor(0xE6, 0x00, 0x00);

} // namespace

DrawerMenu::DrawerMenu(Trellick::IViewController* pViewController, QWidget* pParent)
    : QWidget(pParent)
    , m_pViewController(pViewController)
{
    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);
    InitWidgets();
    InitEventHandling();
}

// A new entry in the menu needs a line here, with a button from the form and a signal of this
// class; the loops below then pick it up.
QVector<DrawerMenu::Entry> DrawerMenu::GetEntries() const
{
    return {
        {ui.statusMonitorButton, PanelType::StatusMonitor, "PanelTitle.StatusMonitor",
         &DrawerMenu::statusMonitorSelected},
        {ui.downloadedListButton, PanelType::DownloadedList, "PanelTitle.DownloadedList",
         &DrawerMenu::downloadedListSelected},
        {ui.appSettingButton, PanelType::ApplicationSetting, "PanelTitle.ApplicationSetting",
         &DrawerMenu::appSettingSelected},
        {ui.networkSettingButton, PanelType::NetworkSetting, "PanelTitle.NetworkSetting",
         &DrawerMenu::networkSettingSelected},
        {ui.supportInfoButton, PanelType::SupportInfo, "PanelTitle.SupportInfo", &DrawerMenu::supportInfoSelected},
        {ui.logButton, PanelType::Log, "PanelTitle.Log", &DrawerMenu::logSelected},
    };
}

void DrawerMenu::InitWidgets()
{
    ui.menuLabel->setText(QCoreApplication::translate("MainWindow", "Menu"));
    for (const Entry& entry : GetEntries())
    {
        entry.pButton->setText(QCoreApplication::translate("MainWindow", entry.titleKey));
        entry.pButton->m_selectedColor = kSelectedColor;
        entry.pButton->m_hoverColor = kHoverColor;
        // Hover events reach a widget only when it asks for them.
        entry.pButton->setAttribute(Qt::WA_Hover);
    }

    // The size is taken once, at construction, and fixed; show() does not measure the parent
    // again.
    const QSize size = parentWidget() != nullptr ? parentWidget()->size() : this->size();
    setFixedSize(size);
    ui.menuPanel->setFixedHeight(size.height());
    ui.backgroundPanel->move(0, 0);
    ui.backgroundPanel->setFixedSize(size);
    // Puts the backdrop at the bottom of its siblings, so that it does not cover them.
    ui.backgroundPanel->lower();
}

void DrawerMenu::InitEventHandling()
{
    for (const Entry& entry : GetEntries())
    {
        // The button and the signal are copied out because the entry belongs to a temporary list
        // that is gone when the click arrives.
        CustomPushButton* pButton = entry.pButton;
        const auto selected = entry.selected;
        connect(pButton, &QPushButton::clicked, this, [this, pButton, selected]() {
            // Directly connected receivers run to their end here, before the highlight moves and
            // the slide out begins.
            emit(this->*selected)();
            SelectButton(*pButton, false);
            close();
        });
        connect(pButton, &CustomPushButton::hoverEnter, pButton, [pButton]() { pButton->SetHovered(true); });
        connect(pButton, &CustomPushButton::hoverLeave, pButton, [pButton]() { pButton->SetHovered(false); });
    }
}

void DrawerMenu::show(PanelType currentPanel)
{
    QWidget::show();
    // After the show: each button keeps the style sheet it had when shown, and
    // the highlight goes on top of it.
    for (const Entry& entry : GetEntries())
    {
        if (entry.panel == currentPanel)
            entry.pButton->SetSelected(true);
    }
    // The panel starts just outside the left edge: with a width of 300 it moves from x = -300 to
    // 0.
    Slide(0, kBackdropAlpha, QPoint(-ui.menuPanel->width(), 0), QPoint(0, 0));
}

// Replaces QWidget::close() for callers of this class and does not hide the widget itself; that is
// left to whoever handles closed().
void DrawerMenu::close()
{
    QAbstractAnimation* pSlide = Slide(kBackdropAlpha, 0, QPoint(0, 0), QPoint(-ui.menuPanel->width(), 0));
    // Connecting after the start is in time, since the slide takes 250 ms and finishes from the
    // event loop.
    connect(pSlide, &QAbstractAnimation::finished, this, &DrawerMenu::closed);
}

void DrawerMenu::SelectButton(CustomPushButton& button, bool flag)
{
    for (const Entry& entry : GetEntries())
        entry.pButton->SetSelected(entry.pButton == &button);
}

// The constant does not affect the slides, because Slide sets an explicit start value and the
// animation need not read one from here.
int DrawerMenu::GetBgdAlpha() const
{
    return 255;
}

void DrawerMenu::SetBgdAlpha(int alpha)
{
    // The colour is written as #AARRGGBB, so 128 gives #80000000. The alpha must stay within 0 to
    // 255 to fill exactly two digits; OutQuad does not overshoot, so the slides keep to 0 to 128.
    setStyleSheet(QString::asprintf("background-color: #%02X000000;", alpha));
}

// Receives the presses that no child widget has accepted. The base handler is not called, so the
// event stays accepted and does not go on to the parent.
void DrawerMenu::mousePressEvent(QMouseEvent* pEvent)
{
    close();
}

QAbstractAnimation* DrawerMenu::Slide(int alphaFrom, int alphaTo, const QPoint& panelFrom, const QPoint& panelTo)
{
    // The name must match the Q_PROPERTY in the header, as it is looked up at run time.
    auto* pBackdrop = new QPropertyAnimation(this, "bgdAlpha");
    pBackdrop->setDuration(kSlideMs);
    pBackdrop->setStartValue(alphaFrom);
    pBackdrop->setEndValue(alphaTo);
    pBackdrop->setEasingCurve(QEasingCurve::OutQuad);

    auto* pPanel = new QPropertyAnimation(ui.menuPanel, "pos");
    pPanel->setDuration(kSlideMs);
    pPanel->setStartValue(panelFrom);
    pPanel->setEndValue(panelTo);
    pPanel->setEasingCurve(QEasingCurve::OutQuad);

    // A child of the menu, so that it ends with the menu.
    auto* pGroup = new QParallelAnimationGroup(this);
    // The group takes ownership of both animations, so they are deleted with it.
    pGroup->addAnimation(pBackdrop);
    pGroup->addAnimation(pPanel);
    // The group deletes itself once it stops, so callers may use the returned pointer only right
    // away, as close() does.
    pGroup->start(QAbstractAnimation::DeleteWhenStopped);
    return pGroup;
}
