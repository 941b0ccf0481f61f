/*
 * Sends each message box to the installed runner, or to exec() when none is set.
 */
#include "View/MessageBoxRunner.h"

#include <QMessageBox>

MessageBoxRunner::Runner MessageBoxRunner::s_runner;

int MessageBoxRunner::Run(QMessageBox& box)
{
    if (s_runner)
        return s_runner(box);
    return box.exec();
}

void MessageBoxRunner::SetRunner(Runner runner)
{
    s_runner = std::move(runner);
}
