#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// One of Qt's event deliveries: the handler passes the event on to the next
// hop, the last one takes the step itself (inlined into the handler, so that
// no function of the probe's lies between Qt and the step).
template <typename Step>
class EventHop : public QObject
{
public:
    EventHop(EventHop* pNext, Step& step) : m_pNext(pNext), m_step(step) {}

    bool event(QEvent* pEvent) override
    {
        if (m_pNext != nullptr)
            return QCoreApplication::sendEvent(m_pNext, pEvent);
        m_step();
        return true;
    }

private:
    EventHop* m_pNext;
    Step& m_step;
};
