/*
 * Builds the window on the first Initialize; a later call finds it in place and creates nothing,
 * so the call can be repeated.
 */
#include "StandInViewController.h"

#include <QMainWindow>

#include "Application.h"

StandInViewController::StandInViewController() = default;

StandInViewController::~StandInViewController() = default;

bool StandInViewController::Initialize()
{
    if (!m_pWindow)
    {
        m_pWindow = std::make_unique<QMainWindow>();
        m_pWindow->setWindowTitle(Application::GetAppTitle());
        m_pWindow->resize(1280, 800);
        m_pWindow->show();
    }
    return true;
}
