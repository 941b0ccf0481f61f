#include "View/Dialogs/MessageBoxRunner.h"

#include <QMessageBox>

MessageBoxRunner::Runner MessageBoxRunner::s_runner;

int MessageBoxRunner::Run(QMessageBox& box)
{
    // As exec() makes it, also for a runner that reads it. (Not with
    // setWindowModality, with which QMessageBox takes back the box's window
    // flags, its staying on top among them.)
    box.setAttribute(Qt::WA_ShowModal, true);
    if (s_runner)
        return s_runner(box);
    return box.exec();
}

void MessageBoxRunner::Open(QMessageBox& box)
{
    // A box that the user may leave standing holds neither the window nor
    // whoever asked for it.
    box.setAttribute(Qt::WA_ShowModal, false);
    if (!s_runner)
    {
        box.show();
        return;
    }
    const int answer = s_runner(box);
    if (answer != kLeftOpen)
        box.done(answer);
}

void MessageBoxRunner::SetRunner(Runner runner)
{
    s_runner = std::move(runner);
}
