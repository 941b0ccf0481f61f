/*
 * Fills the widget with grey; if asked to leak, only the first paint does.
 */
#include "LeakyWidget.h"

#include <QPainter>

#include "LeakProbe.h"

void LeakyWidget::paintEvent(QPaintEvent* /*pEvent*/)
{
    if (m_leak && !m_painted)
        LeakProbe::Leak();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::darkGray);
    m_painted = true;
}
