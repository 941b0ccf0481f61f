#pragma once

#include <QWidget>

#include "View/PanelType.h"
#include "ui_DrawerMenu.h"

namespace Trellick {
class IViewController;
}
class CustomPushButton;
class QAbstractAnimation;

// The navigation menu that slides in from the left edge over the main window,
// darkens the window behind it, offers one entry per panel and slides out again
// when an entry is chosen or the user presses anywhere outside the entries.
class DrawerMenu : public QWidget
{
    Q_OBJECT
    // Alpha of the black backdrop; written by the slide animations.
    Q_PROPERTY(int bgdAlpha READ GetBgdAlpha WRITE SetBgdAlpha)

public:
    DrawerMenu(Trellick::IViewController* pViewController, QWidget* pParent);

    // Shows the menu with the entry of the current panel highlighted and slides it in.
    void show(PanelType currentPanel);
    // Slides the menu out; closed() follows when the slide has ended.
    void close();
    // Makes the button the only highlighted entry; the flag has no effect.
    void SelectButton(CustomPushButton& button, bool flag);

    int GetBgdAlpha() const;
    void SetBgdAlpha(int alpha);

signals:
    void closed();
    void statusMonitorSelected();
    void downloadedListSelected();
    void appSettingSelected();
    void networkSettingSelected();
    void supportInfoSelected();
    void logSelected();

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    struct Entry
    {
        CustomPushButton* pButton;
        PanelType panel;
        const char* titleKey;
        void (DrawerMenu::*selected)();
    };

    void InitWidgets();
    void InitEventHandling();
    QVector<Entry> GetEntries() const;
    QAbstractAnimation* Slide(int alphaFrom, int alphaTo, const QPoint& panelFrom, const QPoint& panelTo);

    Ui::DrawerMenu ui;
    Trellick::IViewController* m_pViewController;
};
