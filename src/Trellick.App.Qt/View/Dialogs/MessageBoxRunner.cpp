#include "View/Dialogs/MessageBoxRunner.h"

#include <QMessageBox>

MessageBoxRunner::Runner MessageBoxRunner::s_runner;

int MessageBoxRunner::Run(QMessageBox& box)
{
    if (s_runner)
        return s_runner(box);
    return box.exec();
}

void MessageBoxRunner::Open(QMessageBox& box)
{
    // A box that the user may leave standing holds neither the window nor
    // whoever asked for it.
    box.setWindowModality(Qt::NonModal);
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
