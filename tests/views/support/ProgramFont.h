#pragma once

#include <QApplication>
#include <QFont>

#include "Application.h"

// The program's font for every view while the object lives.
class ProgramFont
{
public:
    ProgramFont()
        : m_previous(QApplication::font())
    {
        Application::SetAppFont();
    }
    ~ProgramFont() { QApplication::setFont(m_previous); }

private:
    QFont m_previous;
};
