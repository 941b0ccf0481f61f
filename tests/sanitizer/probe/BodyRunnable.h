#pragma once

#include <QRunnable>

// A task of a thread pool whose run() is the body (inlined into it).
template <typename Body>
class BodyRunnable : public QRunnable
{
public:
    explicit BodyRunnable(const Body& body) : m_body(body) {}

    void run() override { m_body(); }

private:
    Body m_body;
};
