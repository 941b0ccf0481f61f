#pragma once

#include <functional>

class QMessageBox;

// Runs the application's message boxes: modal ones with exec(), and the ones
// that are left open while the program goes on, shown without modality. Tests
// install a runner that reads the prepared box and answers it.
class MessageBoxRunner
{
public:
    // Given the box, fully prepared; answers the standard button that closed it,
    // or kLeftOpen for a box opened with Open that the user has not answered yet.
    using Runner = std::function<int(QMessageBox& box)>;
    static constexpr int kLeftOpen = -1;

    // Runs the box modally and answers the button that closed it.
    static int Run(QMessageBox& box);
    // Shows the box and returns at once; the box reports its answer through
    // its finished signal.
    static void Open(QMessageBox& box);
    // Installs a runner in place of exec() and show(); an empty one restores them.
    static void SetRunner(Runner runner);

private:
    static Runner s_runner;
};
