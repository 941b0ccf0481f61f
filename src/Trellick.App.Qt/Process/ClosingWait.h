#pragma once

#include <functional>

// The window's thread's wait for the program's services at its close. Their
// threads may wait for the window's thread to run a view update (a status
// reset of each waiting shot among others): it runs each as it comes, and
// looks at the stop between them without waiting inside it.
class ClosingWait
{
public:
    // Calls stop (the controller's stop, given its budget in milliseconds)
    // with no budget at once and then every lookMs until it answers true,
    // running the thread's events meanwhile; the number of looks. alongside
    // (the configuration's save: a slow disk holds it) runs meanwhile on a
    // thread of its own, and the wait ends once it has returned too; an
    // abrupt end of the program meanwhile lets it finish (UnfinishedSaves).
    static int Run(const std::function<bool(int budgetMs)>& stop, const std::function<void()>& alongside = {},
                   int lookMs = 100);
};
