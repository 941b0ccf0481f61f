#pragma once

#include <QThread>

// A QThread whose run() is the body (inlined into it): Qt's start of the
// thread calls run().
template <typename Body>
class BodyThread : public QThread
{
public:
    explicit BodyThread(const Body& body) : m_body(body) {}

protected:
    void run() override { m_body(); }

private:
    Body m_body;
};
