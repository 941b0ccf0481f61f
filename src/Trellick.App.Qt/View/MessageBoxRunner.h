#pragma once

#include <functional>

class QMessageBox;

// Runs the application's modal message boxes. The program runs each box with
// exec(); tests install a runner that reads the prepared box and answers it.
class MessageBoxRunner
{
public:
    // Given the box, fully prepared; answers the standard button that closed it.
    using Runner = std::function<int(QMessageBox& box)>;

    static int Run(QMessageBox& box);
    // Installs a runner in place of exec(); an empty one restores exec().
    static void SetRunner(Runner runner);

private:
    static Runner s_runner;
};
