#pragma once

#include <QWidget>

#include "View/PanelType.h"

namespace Trellick {
class IViewController;
}
class MainWindow;

// Base of the main window's six panels: the panel's type, the view controller
// and the two hooks the main window calls when it switches panels.
class PanelBase : public QWidget
{
    Q_OBJECT

public:
    PanelBase(PanelType type, Trellick::IViewController* pViewController, QWidget* pParent);

    // The panel is shown now / is left now; nothing happens in the base.
    virtual void OnActivated();
    virtual void OnDeactivated();

    PanelType GetPanelType() const { return m_panelType; }

    // The main window: the top-most ancestor of the panel, which holds the
    // panels in its stacked area; null when that ancestor is no main window.
    template <class Window = MainWindow>
    Window* GetMainWindow() const
    {
        return qobject_cast<Window*>(GetTopAncestor());
    }

protected:
    PanelType m_panelType;
    Trellick::IViewController* m_pViewController;

private:
    QObject* GetTopAncestor() const;
};
