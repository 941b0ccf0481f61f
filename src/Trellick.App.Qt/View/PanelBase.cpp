/*
 * Keeps what a panel is built with, gives both switch hooks empty bodies and climbs the parent
 * chain to the top-most ancestor.
 */
#include "View/PanelBase.h"

PanelBase::PanelBase(PanelType type, Trellick::IViewController* pViewController, QWidget* pParent)
    : QWidget(pParent)
    , m_panelType(type)
    , m_pViewController(pViewController)
{
}

void PanelBase::OnActivated()
{
}

void PanelBase::OnDeactivated()
{
}

QObject* PanelBase::GetTopAncestor() const
{
    const QObject* pTop = this;
    while (pTop->parent() != nullptr)
        pTop = pTop->parent();
    return const_cast<QObject*>(pTop);
}
