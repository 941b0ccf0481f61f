#pragma once

#include <atomic>

#include <QObject>

// The GUI thread's side of a hand-over: a method called by name from another
// thread, as the views' updates are.
class HandoffReceiver : public QObject
{
    Q_OBJECT

public:
    int Received() const { return m_received.load(); }

    Q_INVOKABLE void Take(int value);

private:
    std::atomic<int> m_received{0};
};
